/*
 * Builds a synthetic contact book as one XML string from a seeded splitmix64 generator, and can
 * write it to a file. GenerateBook draws every choice from a single Random in a fixed order:
 * person names, then per person an optional birthday and one to three addresses, each filled by
 * AppendAddress with fields that AppendMaybeField may fill, blank or omit. Text goes through
 * AppendField and AppendEscaped, so values holding markup characters come out escaped. Because the
 * output depends only on the order and number of draws, inserting or reordering any draw changes
 * every byte after it.
 */
#include "bench/book_generator.h"

#include <array>
#include <fstream>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace folkroll::bench {

namespace {

// splitmix64: small, fast and the same on every platform (the standard distributions are not).
class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed) {}
  // Each call adds a fixed increment to the state and then mixes the sum, so the same seed always
  // yields the same sequence.
  std::uint64_t Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
  }
  // A number from 0 to bound - 1.
  int Below(int bound) { return static_cast<int>(Next() % static_cast<std::uint64_t>(bound)); }
  // True in percent cases out of 100.
  bool Chance(int percent) { return Below(100) < percent; }
  // N must be nonzero and fit in an int, because the index comes from Below.
  template <std::size_t N>
  std::string_view Pick(const std::array<std::string_view, N>& pool) {
    return pool[static_cast<std::size_t>(Below(static_cast<int>(N)))];
  }

 private:
  std::uint64_t state_;
};

constexpr std::array<std::string_view, 48> kFirstNames = {
    "Anna",   "Björn",   "Chloé",   "Dmitri",  "Éloïse", "Fatima", "Göran",    "Hélène",
    "Ingrid", "José",    "Jürgen",  "Katalin", "Łukasz", "Marta",  "Nuño",     "Olaf",
    "Øyvind", "Paulína", "Quentin", "Renée",   "Søren",  "Tomás",  "Ulrike",   "Václav",
    "Wiebke", "Xavier",  "Yusuf",   "Zoë",     "ann",    "BOB",    "mcKenzie", "Ólafur",
    "Ærin",   "Ştefan",  "Ñora",    "Ève",     "Ida",    "Jan",    "Kai",      "Lea",
    "Mia",    "Noah",    "Otto",    "Pia",     "Ravi",   "Sara",   "Timo",     "Uma"};

constexpr std::array<std::string_view, 12> kMiddles = {"A.",  "B.",    "J.", "K.",  "Marie", "Åse",
                                                       "von", "de la", "Ö.", "lee", "Q",     "Zé"};

constexpr std::array<std::string_view, 32> kLastStems = {
    "Andersen", "Ångström",  "Bäcker",     "Çelik",      "Dvořák",       "Eriksson", "Fernández",
    "García",   "Gößmann",   "Hämäläinen", "Ibáñez",     "Jovanović",    "Kowalski", "Løvland",
    "Müller",   "Nuñez",     "O'Brien",    "Østergaard", "Popescu",      "Quiñones", "Růžička",
    "Şahin",    "Szabó",     "Tōgō",       "Underwood",  "van der Berg", "Wójcik",   "Xu",
    "Yılmaz",   "Zielińska", "mcdonald",   "DE VRIES"};

constexpr std::array<std::string_view, 16> kLastSuffixes = {
    "",    "",    "",    "",     "",   "-Smith", "-Lund", " Jr.",
    "son", "sen", "ová", "escu", "ić", "a",      "o",     "e"};

constexpr std::array<std::string_view, 8> kAddrTypes = {"Home",    "Work",  "Office", "Summer",
                                                        "Parents", "Other", "Büro",   "Home"};

constexpr std::array<std::string_view, 24> kStreets = {
    "Orchard Lane",  "Hauptstraße",  "Rue de l'Église",
    "Elm Road",      "Storgatan",    "Via Roma",
    "Calle Mayor",   "Kungsvägen",   "Church & Mill Street",
    "Market Square", "Ulica Długa",  "Ringvej",
    "High Street",   "Rosenweg",     "Avenida Paulista",
    "Nørregade",     "Station Road", "Bahnhofstraße",
    "Hill View",     "Åkervägen",    "Old Mill",
    "Park Avenue",   "Lake Drive",   "Baker Street"};

constexpr std::array<std::string_view, 20> kTowns = {
    "Millbrook", "Lindvik",  "Zürich",      "Kraków",    "São Paulo", "Malmö",    "Århus",
    "Köln",      "Besançon", "Springfield", "Reykjavík", "Łódź",      "Brno",     "Göteborg",
    "Toulouse",  "Sevilla",  "Tromsø",      "Oxford",    "Bergen",    "Ljubljana"};

constexpr std::array<std::string_view, 12> kCountries = {
    "Sweden", "Deutschland", "France", "España", "Polska",  "Česko",
    "Norge",  "Ísland",      "USA",    "Brasil", "Danmark", "United Kingdom"};

constexpr std::array<std::string_view, 10> kTitles = {"Dr.",  "Mr.", "Ms.", "Prof.", "Mx.",
                                                      "Ing.", "Sr.", "Mme", "Herr",  "Fru"};

constexpr std::array<std::string_view, 10> kPositions = {
    "Head of R&D",       "Engineer", "Teacher", "Nurse",       "Director",
    "Sales & Marketing", "Chef",     "Pilot",   "Développeur", "Bürokauffrau"};

constexpr std::array<std::string_view, 10> kComments = {
    "Prefers calls after six", "Met at the <summer> fair",
    "Owes me a book",          "Allergic to nuts & dairy",
    "Très sympathique",        "Call before visiting",
    "a < b, always",           "Spricht Deutsch und Français",
    "Old friend from school",  "Birthday card every year"};

// Works byte by byte, so UTF-8 bytes of letters outside ASCII pass unchanged. Only these four
// ASCII characters are replaced, and an apostrophe as in "O'Brien" stays literal.
void AppendEscaped(std::string& out, std::string_view text) {
  for (const char c : text) {
    switch (c) {
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '&':
        out += "&amp;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
}

// A text element; empty text gives an empty-element tag, as the program writes it.
void AppendField(std::string& out, std::string_view name, std::string_view value) {
  // For example, name "Middle" with an empty value gives "<Middle/>", while "A." gives
  // "<Middle>A.</Middle>".
  out += '<';
  out += name;
  if (value.empty()) {
    out += "/>";
    return;
  }
  out += '>';
  AppendEscaped(out, value);
  out += "</";
  out += name;
  out += '>';
}

// A single field that is mostly filled, sometimes blank (one space or empty) and rarely missing.
void AppendMaybeField(std::string& out, Random& random, std::string_view name,
                      std::string_view value, int filledPercent) {
  // With filledPercent 90, rolls 0–89 fill the field, 90–95 write one space (90 + 10*2/3 = 96),
  // 96–97 write it empty, and 98–99 omit it. With 0, as for State, rolls 0–65 give a space and
  // 66–97 empty. The caller always evaluates value first, so its draws happen even when the field
  // is not filled.
  const int roll = random.Below(100);
  if (roll < filledPercent) {
    AppendField(out, name, value);
  } else if (roll < filledPercent + (100 - filledPercent) * 2 / 3) {
    AppendField(out, name, " ");
  } else if (roll < 98) {
    AppendField(out, name, "");
  }
}

// Kept as a string so leading zeros survive, e.g. a postal code "04712".
std::string Number(Random& random, int digits) {
  std::string text;
  for (int i = 0; i < digits; ++i) text += static_cast<char>('0' + random.Below(10));
  return text;
}

// Produces "+NN NNN NNNN", consuming nine digit draws.
std::string PhoneNumber(Random& random) {
  std::string number = "+";
  number.append(Number(random, 2)).append(" ").append(Number(random, 3)).append(" ");
  return number.append(Number(random, 4));
}

// The name's first letter in small letters when it is an ASCII letter, else "x".
std::string AsciiInitial(std::string_view name) {
  // A name starting with a non-ASCII letter such as "Éloïse" begins with a byte outside A–Z and
  // a–z, so it gives "x".
  const char c = name.empty() ? 'x' : name.front();
  if (c >= 'A' && c <= 'Z') return std::string(1, static_cast<char>(c - 'A' + 'a'));
  if (c >= 'a' && c <= 'z') return std::string(1, c);
  return "x";
}

// Held as one value so a repeated person copies all three names together.
struct Names {
  std::string first;
  std::string middle;
  std::string last;
};

// The middle name appears in 40% of cases. Five of the 16 suffixes are empty, so 5 in 16 last
// names are the bare stem.
Names RandomNames(Random& random) {
  Names names;
  names.first = random.Pick(kFirstNames);
  names.middle = random.Chance(40) ? std::string(random.Pick(kMiddles)) : std::string();
  names.last = std::string(random.Pick(kLastStems)) + std::string(random.Pick(kLastSuffixes));
  // A few hundred thousand combinations: large books hold many persons of equal names anyway, and
  // a counter in some names keeps the list from being made only of repeats.
  if (random.Chance(50)) names.last.append(" ").append(std::to_string(random.Below(5000)));
  return names;
}

// first forces the address type "Home". Later addresses pick from kAddrTypes, where "Home" appears
// twice.
void AppendAddress(std::string& out, Random& random, const Names& names, bool first) {
  out += "<Address AddrType=\"";
  AppendEscaped(out, first ? std::string_view("Home") : random.Pick(kAddrTypes));
  out += "\">";
  // A second street line is always "Flat N" with N from 1 to 40, following the numbered street
  // line.
  const int streets = random.Chance(30) ? 2 : 1;
  for (int i = 0; i < streets; ++i) {
    AppendField(
        out, "Street",
        i == 0 ? std::to_string(1 + random.Below(250)) + " " + std::string(random.Pick(kStreets))
               : "Flat " + std::to_string(1 + random.Below(40)));
  }
  AppendMaybeField(out, random, "Town", random.Pick(kTowns), 90);
  AppendMaybeField(out, random, "State", "", 0);
  AppendMaybeField(out, random, "County", "Kent", 20);
  AppendMaybeField(out, random, "PostalCode", Number(random, 5), 85);
  // Phones are written unconditionally, one or two of them, unlike most other fields.
  const int phones = random.Chance(35) ? 2 : 1;
  for (int i = 0; i < phones; ++i) AppendField(out, "Phone", PhoneNumber(random));
  AppendMaybeField(
      out, random, "Email",
      AsciiInitial(names.first) + "." + std::to_string(random.Below(9999)) + "@example.org", 60);
  AppendMaybeField(out, random, "URL", "https://example.org/~" + std::to_string(random.Below(999)),
                   25);
  AppendField(out, "Modified",
              std::to_string(1 + random.Below(12)) + "/" + std::to_string(1 + random.Below(28)) +
                  "/" + std::to_string(1995 + random.Below(30)));
  AppendMaybeField(out, random, "Title", random.Pick(kTitles), 40);
  AppendMaybeField(out, random, "Position", random.Pick(kPositions), 40);
  AppendMaybeField(out, random, "Fax", PhoneNumber(random), 10);
  AppendMaybeField(out, random, "Comment", random.Pick(kComments), 30);
  AppendMaybeField(out, random, "Country", random.Pick(kCountries), 70);
  out += "</Address>";
}

}  // namespace

// A negative persons value is not rejected.
std::string GenerateBook(int persons, std::uint64_t seed) {
  Random random(seed);
  std::string out;
  // Assumes about 900 bytes per person plus 200 for the header. This is only a capacity hint; the
  // string grows past it if needed.
  out.reserve(static_cast<std::size_t>(persons) * 900 + 200);
  out += "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<Folkroll>";
  // The Remark goes through escaping. For 10 persons it is written as "Friends &amp; family &lt;10
  // persons&gt;".
  AppendField(out, "Remark", "Friends & family <" + std::to_string(persons) + " persons>");
  std::vector<Names> earlier;
  for (int personNo = 0; personNo < persons; ++personNo) {
    // About one person in fifty has the very names of an earlier one.
    const Names names =
        !earlier.empty() && random.Chance(2)
            ? earlier[static_cast<std::size_t>(random.Below(static_cast<int>(earlier.size())))]
            : RandomNames(random);
    // Only the first 1000 distinct draws are kept as candidates for repeats, bounding memory on
    // large books.
    if (earlier.size() < 1000) earlier.push_back(names);
    out += "<Person>";
    AppendField(out, "FirstName", names.first);
    AppendField(out, "Middle", names.middle);
    AppendField(out, "LastName", names.last);
    AppendMaybeField(
        out, random, "Birthday",
        std::to_string(1 + random.Below(28)) + "." + std::to_string(1 + random.Below(12)) + ".",
        50);
    const int roll = random.Below(100);
    // Rolls 0–54 give one address (55%), 55–89 give two (35%), and 90–99 give three (10%).
    const int addresses = roll < 55 ? 1 : roll < 90 ? 2 : 3;
    // Only the first address gets the fixed type "Home".
    for (int i = 0; i < addresses; ++i) AppendAddress(out, random, names, i == 0);
    out += "</Person>";
  }
  out += "</Folkroll>\n";
  return out;
}

// Builds the whole book in memory before opening the file, so nothing is written if generation
// throws.
void WriteBook(const std::string& path, int persons, std::uint64_t seed) {
  const std::string bytes = GenerateBook(persons, seed);
  // Binary mode keeps the "\n" line ends unchanged on every platform. trunc replaces any existing
  // file.
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  file.close();
  // The check runs after close so that a failed open, a failed write or a failed flush on close
  // all leave the stream failed and raise the error.
  if (!file) throw std::runtime_error("cannot write the book " + path);
}

}  // namespace folkroll::bench
