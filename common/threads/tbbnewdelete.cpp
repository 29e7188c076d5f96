#include "tqutil/tbbnewdelete.h"
