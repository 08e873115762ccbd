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
    int Turn() const override { return mTurn; }

    bool Undoable() const override { return IndexOf(mTurn) > 0; }

    bool Redoable() const override { return IndexOf(mTurn) < static_cast<int>(mTurns.size()) - 1; }

    // Turns recorded through RecordableObject::Record() run 0, 1, 2 ... without gaps, so the record
    // of the current turn is the record at that list position.
    bool Resetable() const override {
        if (mTurns.empty() || mTurns.front() != 0 || mTurn == mTurns.front()) return false;
        return !(mRecords.front() == Get(mTurn));
    }

    // A turn lower than every recorded turn cuts the whole list, so the turns stay ascending.
    void Record(int turn, TRecord item) override {
        if (turn == mTurn) return;
        mTurn = turn;
        int i = Commons::ListEx::BinaryCeilSearch(mTurns, turn);
        if (i < 0) i = 0;
        if (i < static_cast<int>(mTurns.size())) {
            mTurns.erase(mTurns.begin() + i, mTurns.end());
            mRecords.erase(mRecords.begin() + i, mRecords.end());
        }
        mTurns.push_back(turn);
        mRecords.push_back(std::move(item));
    }

    TRecord Goto(int turn) override {
        mTurn = turn;
        return Get(turn);
    }

    TRecord Get(int turn) const override {
        const int i = IndexOf(turn);
        if (i < 0 || i >= static_cast<int>(mRecords.size())) return TRecord{};
        return mRecords[static_cast<std::size_t>(i)];
    }

private:
    // Position of `turn` in the (ascending) turn list, -1 when it is not there.
    int IndexOf(int turn) const {
        const int i = Commons::ListEx::BinaryCeilSearch(mTurns, turn);
        if (i < 0 || i >= static_cast<int>(mTurns.size()) ||
            mTurns[static_cast<std::size_t>(i)] != turn)
            return -1;
        return i;
    }

    int mTurn = -1;
    std::vector<int> mTurns;
    std::vector<TRecord> mRecords;
};

}  // namespace Brenn::Recordables
