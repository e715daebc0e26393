#pragma once

#include <string>

#include "book/folkroll_types.h"

namespace folkroll {

// Appends the texts of person number personNo of persons a search looks through, in document
// order: first name, middle, last name, birthday, and of every address its type, street lines,
// town, state, county, postal code, country, phone lines, fax, e-mail, URL, title, position and
// comment (not the date it was stored). Phone and fax numbers go to numbers, the others to texts;
// each text comes as the book holds it, followed by its zero byte, and a blank field (empty, or
// the one blank the book writes) is left out, as no word can match it.
//
// Unlike the getters it only reads, and makes no handle: a missing field is skipped, not created,
// and a field holding more than one text gives its text pieces. Many threads may read one book at
// once, after persons.Count() was asked since the book last changed, as long as nobody changes it
// meanwhile.
void AppendPersonTexts(const IXMLPersonTypeList& persons, int personNo, std::string& texts,
                       std::string& numbers);

}  // namespace folkroll
