#pragma once
#include "protocol/Frame.h"
