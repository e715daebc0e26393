#pragma once

#include <QString>

#include "book/xml_document.h"

namespace folkroll {

// Writes the whole open book to a new file in the "recovered" folder of the user's data folder,
// named after bookFileName with the time of writing, and gives that file's name. For a book that
// could not be saved to its own file while nobody was there to choose another. Fails with the
// message of the failed write.
QString WriteRecoveryFile(const TXMLDocument& document, const QString& bookFileName);

}  // namespace folkroll
