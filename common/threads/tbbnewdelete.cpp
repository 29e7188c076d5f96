#include "tbbnewdelete.h"
