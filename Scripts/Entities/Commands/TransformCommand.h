#pragma once
// A transform by (columns, quarter turns). The command shares its board with the board's other
// users; the operation's result is dropped. Executing it without a board is a NullReferenceError.

#include <memory>
#include <utility>

#include "Commons/Runtime/Entities/ICommand.h"
#include "Host/Core/Errors.h"
#include "Host/Math/Math.h"
#include "Scripts/Entities/Blockfalls/Board.h"

namespace Entities::Commands {

class TransformCommand final : public Brenn::Commons::Entities::Command {
public:
    TransformCommand(std::shared_ptr<Blockfalls::Board> board, Host::Vector2Int transformation)
        : _board(std::move(board)), _transformation(transformation) {}

    void Execute() override {
        if (!_board) throw Host::NullReferenceError();
        _board->Transform(_transformation);
    }

private:
    std::shared_ptr<Blockfalls::Board> _board;
    Host::Vector2Int _transformation;
};

}  // namespace Entities::Commands
