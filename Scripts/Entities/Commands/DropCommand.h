#pragma once
// A drop by up to `times` rows. The command shares its board with the board's other users; the
// operation's result is dropped. Executing it without a board is a NullReferenceError.

#include <memory>
#include <utility>

#include "Commons/Runtime/Entities/ICommand.h"
#include "Host/Core/Errors.h"
#include "Host/Math/Math.h"
#include "Scripts/Entities/Blockfalls/Board.h"

namespace Entities::Commands {

class DropCommand final : public Brenn::Commons::Entities::Command {
public:
    DropCommand(std::shared_ptr<Blockfalls::Board> board, int times)
        : _board(std::move(board)), _times(times) {}

    void Execute() override {
        if (!_board) throw Host::NullReferenceError();
        _board->Drop(_times);
    }

private:
    std::shared_ptr<Blockfalls::Board> _board;
    int _times;
};

}  // namespace Entities::Commands
