#include "platform/random_source.h"
// Placeholder until the generator lands.
