#pragma once

#include "ui/widgets/ReloadableComponent.h"

namespace Orvex::PromoSystem {

// The view pieces of promotion layouts share the interface's one reloadable
// base: the reload protocol (runOnEnable, IsReady, ReloadComponentAsync) and
// the per-kind tables of named setters that offer sets may call.
using ReloadableComponent = ::Orvex::UI::ReloadableComponent;
using ReloadableSetters = ::Orvex::UI::ReloadableSetters;
using SetterCallResult = ::Orvex::UI::SetterCallResult;

}  // namespace Orvex::PromoSystem
