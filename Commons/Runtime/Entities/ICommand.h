#pragma once
// An executable command with one synchronous operation.

namespace Brenn::Commons::Entities {

class ICommand {
public:
    virtual ~ICommand() = default;
    virtual void Execute() = 0;
};

// Base of concrete commands.
class Command : public ICommand {
public:
    void Execute() override = 0;

protected:
    Command() = default;
};

}  // namespace Brenn::Commons::Entities
