#pragma once

namespace runtime {

// While a batch is alive, saves change only the values held in memory; when the outermost batch
// ends, every file changed in it is written once. Values that must change together (a level and
// the player's progress) so reach the disk together or not at all.
class SaveBatch {
public:
    SaveBatch();
    ~SaveBatch();
    SaveBatch(const SaveBatch&) = delete;
    SaveBatch& operator=(const SaveBatch&) = delete;
};

}  // namespace runtime
