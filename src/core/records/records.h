#pragma once

// Every record and enumeration of the data core.
#include "activity.h"
#include "catalogue.h"
#include "enums.h"
#include "filters.h"
#include "floor.h"
#include "kitchen.h"
#include "jsonreader.h"
#include "readresult.h"
#include "receivable.h"
#include "report.h"
#include "review.h"
#include "session.h"
#include "settings.h"
