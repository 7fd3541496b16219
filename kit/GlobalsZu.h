#pragma once
// Everything of the kit's global module GlobalsZu.
#include "kit/KitFiles.h"
#include "kit/KitGlobals.h"
#include "kit/KitHttp.h"
#include "kit/KitMessages.h"
#include "kit/KitValidation.h"
