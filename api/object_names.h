// Which texts may name an object. Inside the library a name is 8-bit text
// (ISO-8859-1) compared byte for byte up to its first NUL, so a name that
// would be changed on its way in is refused instead: two objects would
// otherwise share one name, or an object would silently get another.
#pragma once

#include <string_view>

// Refuses a name a host passes (8-bit text already): TarqCoreException
// naming the type when the name is null or empty.
void TARQ_check_object_name(std::string_view type_name, const char* name);

// Refuses a name read from a UTF-8 document before it is converted:
// TarqCoreException naming the type and the name as given when the name is
// null (`is_null`), empty, holds a NUL character or a character beyond
// U+00FF (the conversion would drop it), or is not valid UTF-8.
void TARQ_check_utf8_object_name(std::string_view type_name, std::string_view name, bool is_null);
