#pragma once

namespace tolvaro {

// Sequence numbers that let the spin, attack, raid and quest screens drop stale replies: the
// sender sends the counter as "seq"; the receiver drops a reply whose "seq" is below it and
// adds 1 after handling one.
class ProtocolSequencer {
  public:
    enum class ProtocolType { Attack = 0, Raid = 1, Spin = 2, Quest = 3 };

    static int AttackSeq() { return _attackSeq; }
    static int RaidSeq() { return _raidSeq; }
    static int SpinSeq() { return _spinSeq; }
    static int QuestSeq() { return _questSeq; }

    static void AddSequence(ProtocolType type);
    // Back to 1 for all four (app restart).
    static void Reset();

  private:
    static inline int _attackSeq = 1;
    static inline int _raidSeq = 1;
    static inline int _spinSeq = 1;
    static inline int _questSeq = 1;
};

}  // namespace tolvaro
