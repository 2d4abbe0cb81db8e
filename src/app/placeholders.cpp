#include "app/placeholders.h"
