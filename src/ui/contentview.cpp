#include "ui/contentview.h"
