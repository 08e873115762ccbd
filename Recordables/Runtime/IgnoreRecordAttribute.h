#pragma once
// Declarative marker, without members or behaviour of its own.

namespace Brenn::Recordables {

struct IgnoreRecordAttribute {};

}  // namespace Brenn::Recordables
