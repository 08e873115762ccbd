#pragma once
// The snapshots of a recordable object, by turn.

namespace Brenn::Recordables {

template <class TRecord>
class IHistory {
public:
    virtual ~IHistory() = default;

    // The current turn; -1 before the first record.
    virtual int Turn() const = 0;
    // A recorded turn exists before the current one.
    virtual bool Undoable() const = 0;
    // A recorded turn exists after the current one (also when the current turn has no record).
    virtual bool Redoable() const = 0;
    // The current record is not the record of turn 0.
    virtual bool Resetable() const = 0;
    // Stores `item` as the record of `turn` and makes it the current turn, dropping the records of
    // `turn` and of every later turn first. Recording the current turn again changes nothing.
    virtual void Record(int turn, TRecord item) = 0;
    // Makes `turn` the current turn (also when it has no record) and returns its record.
    virtual TRecord Goto(int turn) = 0;
    // The record of `turn`, or a default (null) record when there is none.
    virtual TRecord Get(int turn) const = 0;
};

}  // namespace Brenn::Recordables
