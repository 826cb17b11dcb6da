// Message state of the system object: the pending message and the output
// channels. Least form; completed with the numbered messages.
#pragma once

struct MessageState {};
struct OutputChannels {};
