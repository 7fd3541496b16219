#pragma once
// Everything of the kit's utility module ViewConst.
#include "KitDates.h"
#include "KitDebugLog.h"
#include "KitFiles.h"
#include "KitFolders.h"
#include "KitGlobals.h"
#include "KitHex.h"
#include "KitMessages.h"
#include "KitModal.h"
#include "KitPaths.h"
#include "KitSystemServices.h"
#include "KitText.h"
#include "KitValidation.h"
