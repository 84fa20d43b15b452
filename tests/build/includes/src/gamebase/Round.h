#pragma once
#include "runtime/Clock.h"
namespace gamebase { struct Round { rt::Clock clock; }; }
