/*
 * Runs the extractor on generated documents and on bytes it must refuse, first alone and then from
 * several threads. Results are compared by words where spacing may vary, and by whole text where
 * repeated runs must agree.
 */
#include "pdf_text.hpp"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "test_pdf.hpp"
#include "utf8_text.hpp"

namespace zanvek::rates {
namespace {

const std::vector<std::string> kLines{"Barème mensuel de l'impôt :", "jusqu'à 350.000 Ar 0 %",
                                      "Réduction pour personne à charge : 30.000 Ar par an."};

std::vector<std::string> words_of(const std::string& text) {
  std::vector<std::string> words;
  for (const auto word : split_white_space(text)) words.emplace_back(word);
  return words;
}

TEST(PdfText, GivesTheWordsOfThePageInReadingOrder) {
  const auto text = pdf_text(testing::text_pdf(kLines));
  // The message is evaluated only when the assertion fails, so std::get never meets the wrong
  // alternative.
  ASSERT_TRUE(std::holds_alternative<std::string>(text)) << std::get<Failure>(text).text;
  std::string expected;
  for (const auto& line : kLines) expected += line + "\n";
  EXPECT_EQ(words_of(std::get<std::string>(text)), words_of(expected));
  // Comparing words ignores white space, so this checks separately that the line stays whole and
  // ends with a line break.
  EXPECT_NE(std::get<std::string>(text).find("jusqu'à 350.000 Ar 0 %\n"), std::string::npos);
}

TEST(PdfText, SomethingElseFailsWithTheExtractorsDescription) {
  for (const std::string& bytes : {std::string("<!doctype html><p>Page introuvable</p>"), std::string()}) {
    const auto text = pdf_text(bytes);
    ASSERT_TRUE(std::holds_alternative<Failure>(text)) << bytes;
    EXPECT_FALSE(std::get<Failure>(text).text.empty());
  }
}

TEST(PdfText, ChecksAtTheSameTimeEachGetTheirOwnText) {
  const std::string document = testing::text_pdf(kLines);
  const std::string garbage = "%PDF-1.4\n1 0 obj <<";
  // Taken before the threads start, as the reference for concurrent runs.
  const auto expected = std::get<std::string>(pdf_text(document));
  // Each thread counts its good rounds in its own element, so no lock is needed.
  std::vector<int> same(8, 0);
  std::vector<std::thread> threads;
  for (std::size_t t = 0; t < same.size(); ++t) {
    threads.emplace_back([&, t] {
      for (int round = 0; round < 10; ++round) {
        // Even threads read the valid document while odd ones fail on the truncated one, mixing
        // successes with failures.
        const auto text = pdf_text(t % 2 == 0 ? document : garbage);
        if (t % 2 == 0) {
          same[t] += std::holds_alternative<std::string>(text) && std::get<std::string>(text) == expected;
        } else {
          same[t] += std::holds_alternative<Failure>(text);
        }
      }
    });
  }
  for (auto& thread : threads) thread.join();
  // Ten good rounds are expected from each of the eight threads.
  EXPECT_EQ(same, std::vector<int>(8, 10));
}

}  // namespace
}  // namespace zanvek::rates
