#include "ui/qrpairsheet.h"
