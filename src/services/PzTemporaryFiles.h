#pragma once

#include "rtl/Random.h"
#include "rtl/StringList.h"

#include <cstddef>
#include <functional>
#include <string>

namespace services {

class TPzCustomConfig;

// Creates uniquely named temporary files, remembers them and deletes them again. With a
// configuration store attached, the files and folders still to delete are kept there so that
// a later run finishes the clean-up.
class TPzTemporaryFiles {
public:
    explicit TPzTemporaryFiles(TPzCustomConfig* config = nullptr);
    ~TPzTemporaryFiles();
    TPzTemporaryFiles(const TPzTemporaryFiles&) = delete;
    TPzTemporaryFiles& operator=(const TPzTemporaryFiles&) = delete;

    void AttachConfig(TPzCustomConfig* config);
    void CleanUp();

    // folder + "0_" + a random number 0..65534 + "." + extension, for a name not yet taken.
    std::string NewTempFileName(const std::string& extension);
    // Creates a new file (never an existing file or link) holding the bytes; the empty path
    // when that fails, after OnError was told "Error creating temporary file".
    std::string WriteTempFile(const std::string& extension, const void* data, size_t size);

    rtl::TStringList DeleteList;
    rtl::TStringList DeleteFolders;
    // Shows an error to the user; the program sets it to its message box.
    std::function<void(const std::string& message)> OnError;

private:
    std::string Folder() const;
    // One candidate name, taken or not.
    std::string DrawName(const std::string& extension);
    void StoreLists();

    TPzCustomConfig* config_ = nullptr; // not owned
    rtl::TRandom random_;
};

} // namespace services
