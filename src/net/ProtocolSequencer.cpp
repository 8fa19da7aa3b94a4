/*
 * Moves the four shared static counters: AddSequence raises by one the counter that matches its
 * type, and Reset puts all four back to their starting value.
 */
#include "net/ProtocolSequencer.h"

namespace tolvaro {

void ProtocolSequencer::AddSequence(ProtocolType type) {
    switch (type) {
        case ProtocolType::Attack:
            ++_attackSeq;
            break;
        case ProtocolType::Raid:
            ++_raidSeq;
            break;
        case ProtocolType::Spin:
            ++_spinSeq;
            break;
        case ProtocolType::Quest:
            ++_questSeq;
            break;
    }
}

void ProtocolSequencer::Reset() {
    _attackSeq = _raidSeq = _spinSeq = _questSeq = 1;
}

}  // namespace tolvaro
