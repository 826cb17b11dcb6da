/*
 * Merges a status into the running one without ending the sequence.
 */
#include "testing/check_sequence.h"

#include "core/messages/messages.h"

void CheckSequence::fold(int status) { status_ = TARQ_worst_status(status_, status); }
