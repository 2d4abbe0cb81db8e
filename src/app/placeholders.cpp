#include "app/placeholders.h"

int InitD3DRM() { return 1; }

int ShutdownD3DRM() { return 1; }
