#pragma once
// History<TRecord>: the turns and records behind IHistory, kept in two parallel lists ordered by
// turn. It keeps every record it is given until a record at an earlier or equal turn cuts the list
// (the redo branch after an undo); there is no size limit. Used by RecordableObject, which shares
// one history between a live object and all of its snapshots.

#include <vector>

#include "Commons/Runtime/ListEx.h"
#include "Recordables/Runtime/IHistory.h"

namespace Brenn::Recordables {

template <class TRecord>
class History final : public IHistory<TRecord> {
public:
    int Turn() const override { return turn_; }

    bool Undoable() const override { return IndexOf(turn_) > 0; }

    bool Redoable() const override { return IndexOf(turn_) < static_cast<int>(turns_.size()) - 1; }

    // Turns recorded through RecordableObject::Record() run 0, 1, 2 ... without gaps, so the record
    // of the current turn is the record at that list position.
    bool Resetable() const override {
        if (turns_.empty() || turns_.front() != 0 || turn_ == turns_.front()) return false;
        return !(records_.front() == Get(turn_));
    }

    // A turn lower than every recorded turn cuts the whole list, so the turns stay ascending.
    void Record(int turn, TRecord item) override {
        if (turn == turn_) return;
        turn_ = turn;
        int i = Commons::ListEx::BinaryCeilSearch(turns_, turn);
        if (i < 0) i = 0;
        if (i < static_cast<int>(turns_.size())) {
            turns_.erase(turns_.begin() + i, turns_.end());
            records_.erase(records_.begin() + i, records_.end());
        }
        turns_.push_back(turn);
        records_.push_back(std::move(item));
    }

    TRecord Goto(int turn) override {
        turn_ = turn;
        return Get(turn);
    }

    TRecord Get(int turn) const override {
        const int i = IndexOf(turn);
        if (i < 0 || i >= static_cast<int>(records_.size())) return TRecord{};
        return records_[static_cast<std::size_t>(i)];
    }

private:
    // Position of `turn` in the (ascending) turn list, -1 when it is not there.
    int IndexOf(int turn) const {
        const int i = Commons::ListEx::BinaryCeilSearch(turns_, turn);
        if (i < 0 || i >= static_cast<int>(turns_.size()) ||
            turns_[static_cast<std::size_t>(i)] != turn)
            return -1;
        return i;
    }

    int turn_ = -1;
    std::vector<int> turns_;
    std::vector<TRecord> records_;
};

}  // namespace Brenn::Recordables
