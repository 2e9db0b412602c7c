#include "host/headless_host.h"
// Placeholder until the headless host lands.
