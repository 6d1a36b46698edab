#pragma once
namespace App::Spawn::Pooling {

enum class EnemyType : int {
    Civil = 0,    // pedestrians
    Police = 1,   // policemen
    Rescuer = 2,  // paramedics and firemen
};

}  // namespace App::Spawn::Pooling
