#!/usr/bin/python3
"""The page in headless Chromium against a real `vandrel serve`: the form
built from the catalogue, live colours, an answer, the diagram, Stop, the
out-of-date mark, a shared link and the help pages. Exits 77 (skipped) only when Chromium
cannot start at all."""
import json
import re
import subprocess
import sys
import threading
import unittest
import urllib.parse

PROGRAM = sys.argv.pop(1)
SKIP = 77

try:
    from selenium import webdriver
    from selenium.common.exceptions import WebDriverException
    from selenium.webdriver.chrome.service import Service
    from selenium.webdriver.common.by import By
    from selenium.webdriver.common.keys import Keys
    from selenium.webdriver.support.ui import Select, WebDriverWait
except ImportError:
    print("python3-selenium is not installed (scripts/install-deps.sh installs it)", file=sys.stderr)
    sys.exit(1)

HEAVY_AUTOMATON = "(0+1)*0(0+1)^22+(0+1)*"
IDENTITY = "@Transducer 0 * 0\n0 0 0 0\n0 1 1 0"


def start_browser():
    options = webdriver.ChromeOptions()
    options.binary_location = "/usr/bin/chromium"
    for argument in ("--headless=new", "--no-sandbox", "--disable-gpu", "--disable-dev-shm-usage",
                     "--window-size=1366,768"):
        options.add_argument(argument)
    return webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)


class Page(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.server = subprocess.Popen([PROGRAM, "serve", "--listen", "127.0.0.1:0", "--workers", "2"],
                                      stderr=subprocess.PIPE, text=True)
        line = cls.server.stderr.readline()
        match = re.search(r"http://127\.0\.0\.1:(\d+)/", line)
        assert match, line
        cls.base = "http://127.0.0.1:%s/" % match.group(1)
        # The request log goes on being read, so a full pipe never holds the server up.
        threading.Thread(target=cls.server.stderr.read, daemon=True).start()
        cls.browser = BROWSER

    @classmethod
    def tearDownClass(cls):
        cls.server.terminate()
        cls.server.wait(10)

    def wait_for(self, condition, seconds=30):
        return WebDriverWait(self.browser, seconds, poll_frequency=0.05).until(lambda _: condition())

    def element(self, ident):
        return self.browser.find_element(By.ID, ident)

    def open_page(self, fragment=""):
        self.browser.get(self.base + fragment)
        self.wait_for(lambda: len(Select(self.element("question")).options) > 1)

    def choose(self, question, prop):
        Select(self.element("question")).select_by_visible_text(question)
        Select(self.element("property_type")).select_by_visible_text(prop)

    def type_into(self, ident, text):
        area = self.element(ident)
        area.clear()
        area.send_keys(text)

    def answer(self):
        return self.element("answer").text

    def test_answer_diagram_and_out_of_date_mark(self):
        self.open_page()
        self.choose("Satisfaction", "Fixed (UD Code, Prefix Code, Suffix Code...)")
        self.assertTrue(self.element("panel-automaton").is_displayed())
        self.assertFalse(self.element("panel-transducer").is_displayed())
        Select(self.element("fixed_type")).select_by_visible_text("Code")
        self.type_into("automata_text", "0+01+10")
        self.wait_for(lambda: "valid" in self.element("automata_text").get_attribute("class"))
        self.element("submit").click()
        self.wait_for(lambda: self.answer().startswith("NO"))
        self.assertFalse(self.element("stale").is_displayed())

        self.element("show-diagram").click()
        self.wait_for(lambda: self.browser.execute_script(
            "const i = document.getElementById('diagram'); return i.complete && i.naturalWidth > 0;"))

        self.element("automata_text").send_keys("+1")
        self.wait_for(lambda: self.element("stale").is_displayed())
        self.assertIn("stale", self.element("answer").get_attribute("class"))

    def test_errors_are_red(self):
        self.open_page()
        self.choose("Satisfaction", "Fixed (UD Code, Prefix Code, Suffix Code...)")
        self.type_into("automata_text", "((")
        self.assertNotIn("valid", self.element("automata_text").get_attribute("class"))
        self.element("submit").click()
        self.wait_for(lambda: self.answer().startswith("Error: "))
        self.assertIn("error", self.element("answer").get_attribute("class"))

    def test_stop_ends_a_heavy_request(self):
        self.open_page()
        self.choose("Maximality", "Error-Detection via Input-Preserving Transducer")
        self.type_into("automata_text", HEAVY_AUTOMATON)
        self.type_into("transducer_text", IDENTITY)
        self.element("submit").click()
        self.wait_for(lambda: self.element("stop").is_displayed())
        self.wait_for(lambda: "work done" in self.element("progress").text)
        self.element("stop").click()
        self.wait_for(lambda: self.answer() == "Error: The computation was stopped.")
        self.assertFalse(self.element("stop").is_displayed())

    def test_a_shared_link_reproduces_the_request(self):
        self.open_page()
        self.choose("Satisfaction", "Fixed (UD Code, Prefix Code, Suffix Code...)")
        self.type_into("automata_text", "0+10+110")
        link = self.element("share").get_attribute("href")
        self.assertIn("#", link)
        self.browser.get("about:blank")
        self.browser.get(link)
        self.wait_for(lambda: self.element("automata_text").get_attribute("value") == "0+10+110")
        self.assertEqual(Select(self.element("question")).first_selected_option.text, "Satisfaction")
        self.element("automata_text").send_keys(Keys.CONTROL, Keys.ENTER)
        self.wait_for(lambda: self.answer().startswith("YES"))
        request = json.loads(urllib.parse.unquote(link.split("#", 1)[1]))
        self.assertEqual(request["automata_text"], "0+10+110")

    def test_help_pages_replace_the_form_until_home(self):
        self.open_page()
        pages = lambda: self.browser.find_elements(By.CSS_SELECTOR, "#pages button")
        self.wait_for(lambda: len(pages()) == 7)
        self.assertEqual([button.text for button in pages()],
                         ["Home", "Automata Format", "Transducer Format", "Trajectory Format",
                          "Antimorphism Format", "Technical Notes", "Credits"])
        pages()[5].click()
        self.assertEqual(self.element("help-title").text, "Technical Notes")
        self.assertIn("(PSPACE-hard)", self.element("help-body").text)
        self.assertFalse(self.element("question").is_displayed())
        pages()[2].click()
        self.assertIn("@Transducer 2 3\n1 a @epsilon 2", self.element("help-body").text)
        link = self.element("help-body").find_element(By.TAG_NAME, "a")
        self.assertEqual(link.text, self.base + "orvex-format.md")
        self.assertIn("Complete details are available at " + link.text + ", below",
                      self.element("help-body").text)
        pages()[0].click()
        self.assertTrue(self.element("question").is_displayed())
        self.assertFalse(self.element("help-page").is_displayed())

    def test_phone_width_keeps_every_field_reachable(self):
        self.browser.set_window_size(390, 844)
        try:
            self.open_page()
            width = self.browser.execute_script("return document.documentElement.scrollWidth")
            self.assertLessEqual(width, 390)
            for ident in ("question", "time_limit", "submit"):
                label = self.browser.find_elements(By.CSS_SELECTOR, "label[for='%s']" % ident)
                self.assertTrue(label or ident == "submit")
            # The widest help page, with its examples, fits as well.
            button = "#pages button[data-page='3']"
            self.wait_for(lambda: self.browser.find_elements(By.CSS_SELECTOR, button))
            self.browser.find_element(By.CSS_SELECTOR, button).click()
            width = self.browser.execute_script("return document.documentElement.scrollWidth")
            self.assertLessEqual(width, 390)
        finally:
            self.browser.set_window_size(1366, 768)


if __name__ == "__main__":
    try:
        BROWSER = start_browser()
    except WebDriverException as failure:
        print("Chromium cannot start: %s" % failure.msg, file=sys.stderr)
        sys.exit(SKIP)
    try:
        result = unittest.main(exit=False, verbosity=2).result
    finally:
        BROWSER.quit()
    sys.exit(0 if result.wasSuccessful() else 1)
