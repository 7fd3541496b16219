#pragma once
// Everything of the kit's global module GlobalsZu.
#include "KitFiles.h"
#include "KitGlobals.h"
#include "KitHttp.h"
#include "KitMessages.h"
#include "KitValidation.h"
