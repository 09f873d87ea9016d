#include "ui/qrcodewidget.h"
