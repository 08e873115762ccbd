#pragma once
// A hard drop. The command shares its board with the board's other users; the operation's result
// is dropped. Executing it without a board is a NullReferenceError.

#include <memory>
#include <utility>

#include "Commons/Runtime/Entities/ICommand.h"
#include "Host/Core/Errors.h"
#include "Host/Math/Math.h"
#include "Scripts/Entities/Blockfalls/Board.h"

namespace Entities::Commands {

class HardDropCommand final : public Brenn::Commons::Entities::Command {
public:
    explicit HardDropCommand(std::shared_ptr<Blockfalls::Board> board) : _board(std::move(board)) {}

    void Execute() override {
        if (!_board) throw Host::NullReferenceError();
        _board->HardDrop();
    }

private:
    std::shared_ptr<Blockfalls::Board> _board;
};

}  // namespace Entities::Commands
