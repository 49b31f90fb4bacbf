// Whom the About box credits, and where its links lead. The names shown
// are the texts of the About box's template.
#pragma once

// The author, Ida Lark: an e-mail with this subject, and her web page.
inline constexpr const char kAuthorMail[] = "ida@quillmoor.example";
inline constexpr const char kAuthorSubject[] = "Dyewell Application";
inline constexpr const char kAuthorPage[] = "https://quillmoor.example/";
// Swatchling by Oren Pell, the program Dyewell is based on.
inline constexpr const char kProgramPage[] = "https://orenpell.example/swatchling/";
