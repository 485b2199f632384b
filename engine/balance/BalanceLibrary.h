#pragma once

namespace Engine {

// Registers the balance curve types that files may name.
void RegisterBalanceLibrary();

}  // namespace Engine
