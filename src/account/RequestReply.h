#pragma once

// The account screens' request carrier is the core's, shared by every screen.
#include <core/RequestReply.h>
