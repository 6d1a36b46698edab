#pragma once
// An on-foot mode component the controller can start and stop.
namespace App::Player {

class ICharacterModule {
public:
    virtual ~ICharacterModule() = default;
    virtual void Run() = 0;
    virtual bool Running() const = 0;
    virtual void Stop() = 0;
};

}  // namespace App::Player
