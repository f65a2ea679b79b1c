/*
 * Turns a trigger contact into a log line and then a callback, without looking at what entered.
 */
#include "missions/Checkpoint.h"

#include "platform/Log.h"

namespace sl {

void Checkpoint::OnTriggerEnter(GameObject&) {
    GetLog().Write("Activate");
    if (CheckpointActivated) CheckpointActivated();
}

}  // namespace sl
