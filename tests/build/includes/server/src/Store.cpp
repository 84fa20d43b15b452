#include "runtime/Cipher.h"
