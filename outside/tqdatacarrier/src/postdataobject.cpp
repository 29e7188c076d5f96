#include "tqdatacarrier/postdataobject.h"

vndatacarrier::PostDataObject::~PostDataObject() = default;
