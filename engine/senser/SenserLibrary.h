#pragma once

namespace Engine {

// Registers the switch types that files may name (SenserInfo, Senser).
void RegisterSenserLibrary();

}  // namespace Engine
