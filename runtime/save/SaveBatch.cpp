/*
 * Ties a batch to a scope, so exceptions end it too.
 */
#include "runtime/save/SaveBatch.h"

#include "runtime/save/SaveFiles.h"

namespace runtime {

SaveBatch::SaveBatch() { SaveFiles::BeginBatch(); }

SaveBatch::~SaveBatch() { SaveFiles::EndBatch(); }

}  // namespace runtime
