#pragma once
#include "records/Record.h"
