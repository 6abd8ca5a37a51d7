// What the Windows forms of the platform files share: the errors of Windows'
// own calls told as errno values, the write loop of a handle, and text for
// the standard streams.
#pragma once

#include <windows.h>

#include <string_view>

// Sets errno for the error of the last Windows call that failed, so that the
// messages name it in the words they use on other systems: the nearest
// value, EIO for one without a near one.
void ErrnoOfLastError();
// Writes all the bytes to a file or pipe: one WriteFile for the whole block,
// carried on only after a short one. False, errno set, when not all of it
// was written.
bool WriteWhole(HANDLE file, std::string_view bytes);
// Writes UTF-8 text to standard output, or to standard error: through the
// console's wide characters when the stream is a console, so that every
// letter shows whatever the console's code page, and as the bytes
// themselves when it is redirected. False, errno set, when not all of it
// was written.
bool WriteStandardText(bool toError, std::string_view utf8);
