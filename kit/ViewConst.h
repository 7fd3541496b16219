#pragma once
// Everything of the kit's utility module ViewConst.
#include "kit/KitDates.h"
#include "kit/KitDebugLog.h"
#include "kit/KitFiles.h"
#include "kit/KitFolders.h"
#include "kit/KitGlobals.h"
#include "kit/KitHex.h"
#include "kit/KitMessages.h"
#include "kit/KitModal.h"
#include "kit/KitPaths.h"
#include "kit/KitSystemServices.h"
#include "kit/KitText.h"
#include "kit/KitValidation.h"
