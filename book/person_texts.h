#pragma once

#include <functional>
#include <string_view>

#include "book/folkroll_types.h"

namespace folkroll {

// What a text of a person is to a search: ordinary text, or a phone or fax number, which a search
// may also match with its punctuation ignored.
enum class TextKind { kText, kNumber };

// A text comes as the parser holds it, ended by a zero byte, so that reading a whole book does
// not measure every text first.
using PersonTextVisitor = std::function<void(TextKind kind, const char* text)>;

// Calls visit for every text of person number personNo of persons a search looks through, in
// document order: first name, middle, last name, birthday, and of every address its type, street
// lines, town, state, county, postal code, country, phone lines, fax, e-mail, URL, title, position
// and comment (not the date it was stored). Unlike the getters it only reads, and makes no handle:
// a missing field is skipped, not created, and a field holding more than one text gives its text
// pieces. Many threads may read one book at once, after persons.Count() was asked since the book
// last changed, as long as nobody changes it meanwhile.
void ReadPersonTexts(const IXMLPersonTypeList& persons, int personNo,
                     const PersonTextVisitor& visit);

}  // namespace folkroll
