#include "qr/qrmatrix.h"
