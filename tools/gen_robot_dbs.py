#!/usr/bin/env python3
"""Generate the robot databases and the document-root list shipped with vantor.

Writes, relative to the repository root:

  data/robots.rdb        known robots (the "Known Robots" list)
  data/popularbots.rdb   popular search engines
  data/userbots.rdb      user defined robots (shipped empty)
  data/vroots.dat        directory names commonly used as a web server's
                         document root

Record files hold one robot per line: six fields (Name, UserAgent, Purpose,
Description, Owner, WebSite) joined by the byte 0xFF, UTF-8 text, every line
ended by CR LF.  Line breaks inside Description would be stored as the byte
0xFE; the generated descriptions are single lines.

Sources (both MIT licensed, see data/LICENSES.md):
  * ai.robots.txt robots.json: a list of AI crawler tokens.  Default path:
    ../shared/data/ai-robots/robots.json beside the repository.
  * the npm package crawler-user-agents (crawler-user-agents.json), version
    CUA_VERSION below.  Pass the JSON file with --crawler-user-agents, or leave
    the package in node_modules/ below the repository root or the current
    folder; otherwise the script fetches that version with `npm pack` into a
    temporary folder.
  * a hand-kept table (CURATED below) of the major crawlers, which wins over
    both sources.

Standard library only; the output is deterministic for the same inputs.
"""

import argparse
import glob
import json
import os
import re
import shutil
import subprocess
import sys
import tarfile
import tempfile
import unicodedata
from urllib.parse import urlparse

CUA_VERSION = "1.60.0"   # crawler-user-agents release the data files were made from

SEP = "\xff"
CRLF = "\r\n"
MAX_LINE = 1999          # bytes a record line may hold (reader's buffer)
MAX_DESC = 420           # characters kept of a description
MAX_AGENT = 120          # characters of a user agent token

ALL_ROBOTS = (
    "All Robots",
    "*",
    "Every robot that reads robots.txt",
    "The wildcard record: its rules apply to every robot that reads "
    "robots.txt and has no record of its own in the file. A robot that finds "
    "a record naming it follows that record only and ignores this one.",
    "",
    "",
)

# ---------------------------------------------------------------------------
# Hand-kept records: (name, token, purpose, description, owner, web site,
# popular).  Entries marked popular also form popularbots.rdb, in this order.
# ---------------------------------------------------------------------------
G_OVERVIEW = "https://developers.google.com/search/docs/crawling-indexing/google-common-crawlers"
G_SPECIAL = "https://developers.google.com/search/docs/crawling-indexing/google-special-case-crawlers"
BING_CRAWLERS = "https://www.bing.com/webmasters/help/which-crawlers-does-bing-use-8c184ec0"
YANDEX_BOTS = "https://yandex.com/bots"
BAIDU_SPIDER = "https://www.baidu.com/search/spider.html"
APPLE_BOT = "https://support.apple.com/en-us/119829"
OPENAI_BOTS = "https://platform.openai.com/docs/bots"

CURATED = [
    # Google
    ("Google Search", "Googlebot", "Search engine indexing",
     "Google's main web crawler, which fetches pages for Google Search on desktop "
     "and smartphone. Googlebot-Image, Googlebot-News and Googlebot-Video follow "
     "the Googlebot rules when they have no record of their own.",
     "Google", "https://developers.google.com/search/docs/crawling-indexing/googlebot", True),
    ("Google Images", "Googlebot-Image", "Image search indexing",
     "Crawls image files for Google Images and the image results of Google Search. "
     "Without a record of its own it follows the rules for Googlebot.",
     "Google", G_OVERVIEW, True),
    ("Google News", "Googlebot-News", "News indexing",
     "Crawls news articles for Google News. Without a record of its own it follows "
     "the rules for Googlebot.",
     "Google", G_OVERVIEW, True),
    ("Google Video", "Googlebot-Video", "Video indexing",
     "Crawls video files and pages for the video features of Google Search. Without "
     "a record of its own it follows the rules for Googlebot.",
     "Google", G_OVERVIEW, True),
    ("Google AI training control", "Google-Extended", "Opt-out token for Google AI training",
     "Not a crawler of its own but a robots.txt token: disallowing it tells Google "
     "not to use your content to train Gemini models or to ground answers in "
     "Vertex AI. It does not affect inclusion or ranking in Google Search.",
     "Google", G_OVERVIEW, True),
    ("Google Shopping", "Storebot-Google", "Shopping indexing",
     "Crawls product, cart and checkout pages for Google Shopping and the other "
     "shopping features of Google.",
     "Google", G_OVERVIEW, True),
    ("Google Search testing tools", "Google-InspectionTool", "Search Console testing tools",
     "Fetches pages for the URL Inspection tool of Google Search Console and for "
     "the Rich Results Test.",
     "Google", G_OVERVIEW, True),
    ("GoogleOther", "GoogleOther", "General purpose fetching",
     "Generic crawler that Google product teams use to fetch publicly accessible "
     "content, for example for one-off crawls for internal research and development.",
     "Google", G_OVERVIEW, True),
    ("Google Ads landing page check", "AdsBot-Google", "Ad quality checks",
     "Checks the quality of pages used as landing pages in Google Ads. It ignores "
     "the * record: to restrict it, give it a record of its own.",
     "Google", G_SPECIAL, True),
    ("Google Ads landing page check (mobile)", "AdsBot-Google-Mobile", "Ad quality checks",
     "Checks the quality of landing pages of Google Ads as seen on mobile devices. "
     "It ignores the * record: to restrict it, give it a record of its own.",
     "Google", G_SPECIAL, True),
    ("Google AdSense", "Mediapartners-Google", "Ad targeting",
     "Visits pages that show AdSense ads to find out what they are about, so that "
     "relevant ads can be shown on them.",
     "Google", G_SPECIAL, True),
    ("Google APIs push messages", "APIs-Google", "Push notification delivery",
     "Delivers push notification messages of Google APIs to the web sites that "
     "subscribed to them.",
     "Google", G_SPECIAL, False),
    # Microsoft Bing
    ("Bing", "bingbot", "Search engine indexing",
     "Microsoft's standard crawler for the Bing search engine.",
     "Microsoft", BING_CRAWLERS, True),
    ("Bing page preview", "BingPreview", "Page snapshots",
     "Fetches pages to make the page snapshots and previews shown in Bing.",
     "Microsoft", BING_CRAWLERS, True),
    ("Microsoft preview", "MicrosoftPreview", "Page snapshots",
     "Generates page snapshots and link previews for Microsoft products.",
     "Microsoft", BING_CRAWLERS, True),
    ("MSN Search (legacy Bing)", "msnbot", "Search engine indexing (legacy)",
     "The crawler of MSN Search, predecessor of bingbot. Bingbot honours rules "
     "written for msnbot when it finds no record of its own.",
     "Microsoft", BING_CRAWLERS, True),
    ("Bing Ads", "AdIdxBot", "Ad quality checks",
     "Crawls ads and follows them to their landing pages for the quality control "
     "of Microsoft Advertising.",
     "Microsoft", BING_CRAWLERS, True),
    # Yandex
    ("Yandex (all Yandex robots)", "Yandex", "All robots of Yandex",
     "Rules given for the token Yandex apply to all robots of Yandex.",
     "Yandex", YANDEX_BOTS, True),
    ("Yandex Search", "YandexBot", "Search engine indexing",
     "The main indexing robot of the Yandex search engine.",
     "Yandex", YANDEX_BOTS, True),
    ("Yandex Images", "YandexImages", "Image search indexing",
     "Indexes images for Yandex Images.",
     "Yandex", YANDEX_BOTS, True),
    ("Yandex Video", "YandexVideo", "Video indexing",
     "Indexes videos for the video search of Yandex.",
     "Yandex", YANDEX_BOTS, True),
    ("Yandex Media", "YandexMedia", "Multimedia indexing",
     "Indexes multimedia data for the services of Yandex.",
     "Yandex", YANDEX_BOTS, True),
    ("Yandex News", "YandexNews", "News indexing",
     "The robot of Yandex News.",
     "Yandex", YANDEX_BOTS, True),
    ("Yandex mobile check", "YandexMobileBot", "Mobile layout checks",
     "Fetches pages to find out whether their layout suits mobile devices.",
     "Yandex", YANDEX_BOTS, True),
    ("Yandex Favicons", "YandexFavicons", "Site icons",
     "Downloads site icons (favicons) that are shown in the search results.",
     "Yandex", YANDEX_BOTS, True),
    ("Yandex Metrica", "YandexMetrika", "Web analytics",
     "The robot of the Yandex Metrica web analytics service.",
     "Yandex", YANDEX_BOTS, True),
    ("Yandex Advertising Network", "YandexDirect", "Ad targeting",
     "Downloads information about the content of partner sites of the Yandex "
     "Advertising Network to pick relevant ads for them.",
     "Yandex", YANDEX_BOTS, True),
    # Baidu
    ("Baidu", "Baiduspider", "Search engine indexing",
     "The web crawler of Baidu, the largest search engine in China.",
     "Baidu", BAIDU_SPIDER, True),
    ("Baidu Images", "Baiduspider-image", "Image search indexing",
     "Crawls images for the image search of Baidu.",
     "Baidu", BAIDU_SPIDER, True),
    ("Baidu Video", "Baiduspider-video", "Video indexing",
     "Crawls videos for the video search of Baidu.",
     "Baidu", BAIDU_SPIDER, True),
    ("Baidu News", "Baiduspider-news", "News indexing",
     "Crawls news articles for the news search of Baidu.",
     "Baidu", BAIDU_SPIDER, True),
    # DuckDuckGo
    ("DuckDuckGo", "DuckDuckBot", "Search engine indexing",
     "The web crawler of the DuckDuckGo search engine.",
     "DuckDuckGo", "https://duckduckgo.com/duckduckgo-help-pages/results/duckduckbot/", True),
    ("DuckDuckGo DuckAssist", "DuckAssistBot", "AI-assisted answers",
     "Fetches pages to write the AI-assisted answers (DuckAssist) shown in "
     "DuckDuckGo search results.",
     "DuckDuckGo", "https://duckduckgo.com/duckduckgo-help-pages/results/duckassistbot/", True),
    # Apple
    ("Apple", "Applebot", "Search indexing for Apple services",
     "Apple's web crawler for the search features of Siri, Spotlight and Safari. "
     "Without a record of its own it follows the rules for Googlebot.",
     "Apple", APPLE_BOT, True),
    ("Apple AI training control", "Applebot-Extended", "Opt-out token for Apple AI training",
     "Does not crawl by itself: disallowing it keeps pages fetched by Applebot "
     "from being used to train Apple's generative AI models. The pages still "
     "appear in Apple's search features.",
     "Apple", APPLE_BOT, True),
    # Others
    ("Yahoo", "Slurp", "Search engine indexing",
     "The web crawler of Yahoo (Yahoo! Slurp).",
     "Yahoo", "https://help.yahoo.com/kb/SLN22600.html", True),
    ("Naver", "Yeti", "Search engine indexing",
     "The web crawler of Naver, the leading search engine of South Korea.",
     "Naver", "https://naver.me/spd", True),
    ("Seznam", "SeznamBot", "Search engine indexing",
     "The web crawler of Seznam.cz, the Czech search engine.",
     "Seznam.cz", "https://o-seznam.cz/napoveda/vyhledavani/en/seznambot-crawler/", True),
    ("Sogou Search", "Sogou web spider", "Search engine indexing",
     "The web crawler of the Chinese search engine Sogou.",
     "Sogou", "https://www.sogou.com/docs/help/webmasters.htm#07", True),
    ("360 Search", "360Spider", "Search engine indexing",
     "The web crawler of 360 Search (so.com), a Chinese search engine run by Qihoo 360.",
     "Qihoo 360", "https://www.so.com", True),
    ("Shenma", "YisouSpider", "Search engine indexing",
     "The web crawler of Shenma, the mobile search engine of Alibaba's UC.",
     "Alibaba (UC)", "", True),
    ("Cốc Cốc", "coccocbot-web", "Search engine indexing",
     "The web crawler of Cốc Cốc, the Vietnamese search engine and browser.",
     "Cốc Cốc", "https://help.coccoc.com/searchengine", True),
    ("Cốc Cốc Images", "coccocbot-image", "Image search indexing",
     "Crawls images for the image search of Cốc Cốc.",
     "Cốc Cốc", "https://help.coccoc.com/searchengine", True),
    ("Qwant", "Qwantbot", "Search engine indexing",
     "The web crawler of the French search engine Qwant.",
     "Qwant", "https://help.qwant.com/bot/", True),
    ("Mojeek", "MojeekBot", "Search engine indexing",
     "The web crawler of Mojeek, an independent search engine with its own index.",
     "Mojeek", "https://www.mojeek.com/bot.html", True),
    ("Petal Search", "PetalBot", "Search engine indexing",
     "The web crawler of Huawei's Petal Search, also used for its assistant and "
     "AI search services.",
     "Huawei", "https://webmaster.petalsearch.com/site/petalbot", True),
    ("Exalead", "Exabot", "Search engine indexing",
     "The web crawler of the Exalead search engine of Dassault Systèmes.",
     "Dassault Systèmes", "https://www.exabot.com/go/robot", True),
    ("ChatGPT search", "OAI-SearchBot", "AI search indexing",
     "Crawls pages so that they can be shown and linked in the search results of "
     "ChatGPT. It is not used to train OpenAI's models.",
     "OpenAI", OPENAI_BOTS, True),
    ("Perplexity", "PerplexityBot", "AI search indexing",
     "Crawls pages so that they can be shown and linked in the answers of the "
     "Perplexity search engine.",
     "Perplexity", "https://docs.perplexity.ai/guides/bots", True),
    # Well-known robots outside the search engines (known robots only)
    ("OpenAI GPTBot", "GPTBot", "AI model training",
     "Collects public web content that may be used to train OpenAI's generative "
     "AI models.",
     "OpenAI", OPENAI_BOTS, False),
    ("ChatGPT user requests", "ChatGPT-User", "Fetches pages for ChatGPT users",
     "Visits a page when a ChatGPT user or a custom GPT asks for it. It is not "
     "used for automatic crawling.",
     "OpenAI", OPENAI_BOTS, False),
    ("Anthropic ClaudeBot", "ClaudeBot", "AI model training",
     "Collects public web content that may be used to train Anthropic's Claude "
     "models.",
     "Anthropic", "https://www.anthropic.com", False),
    ("Common Crawl", "CCBot", "Open web crawl archive",
     "Builds the free Common Crawl web archive, which goes back to 2008 and is "
     "widely used for research and for training AI models.",
     "Common Crawl Foundation", "https://commoncrawl.org/ccbot", False),
    ("Amazon", "Amazonbot", "Alexa answers and Amazon services",
     "Amazon's web crawler, used to improve Amazon's services, for example to "
     "let Alexa answer questions.",
     "Amazon", "https://developer.amazon.com/amazonbot", False),
    ("Facebook link preview", "facebookexternalhit", "Link previews",
     "Fetches pages shared on Facebook, Instagram and Messenger to build their "
     "link previews (title, description and image).",
     "Meta", "https://developers.facebook.com/docs/sharing/webmasters/web-crawlers/", False),
    ("Internet Archive", "archive.org_bot", "Web archiving",
     "The crawler of the Internet Archive, which stores pages for the Wayback "
     "Machine.",
     "Internet Archive", "https://archive.org", False),
    ("Alexa (Internet Archive donations)", "ia_archiver", "Web archiving (legacy)",
     "The crawler of Alexa Internet, whose crawls were donated to the Internet "
     "Archive's Wayback Machine. Alexa closed in 2022.",
     "Alexa Internet (Amazon)", "https://archive.org", False),
    ("Ahrefs", "AhrefsBot", "SEO backlink index",
     "Crawls the web for the backlink index of the Ahrefs SEO tools and for the "
     "Yep search engine.",
     "Ahrefs", "https://ahrefs.com/robot", False),
    ("Ahrefs Site Audit", "AhrefsSiteAudit", "SEO site audits",
     "Crawls sites on behalf of Ahrefs users who run the Site Audit tool on them.",
     "Ahrefs", "https://ahrefs.com/robot/site-audit", False),
    ("Semrush", "SemrushBot", "SEO backlink index",
     "Crawls the web for the SEO and backlink tools of Semrush.",
     "Semrush", "https://www.semrush.com/bot/", False),
    ("Majestic", "MJ12bot", "SEO backlink index",
     "The distributed crawler of Majestic, which builds its link index.",
     "Majestic", "https://mj12bot.com/", False),
    ("Moz DotBot", "DotBot", "SEO link index",
     "Crawls the web for the link index of Moz.",
     "Moz", "https://moz.com/help/moz-procedures/crawlers/dotbot", False),
    ("Moz rogerbot", "rogerbot", "SEO site audits",
     "Crawls the sites of Moz Pro campaigns for their site audits.",
     "Moz", "https://moz.com/help/moz-procedures/crawlers/rogerbot", False),
    ("DataForSEO", "DataForSeoBot", "SEO backlink index",
     "Crawls the web for the backlink data of DataForSEO.",
     "DataForSEO", "https://dataforseo.com/dataforseo-bot", False),
]

# Owners for AI crawler entries whose source entry names none (or a phrase).
OWNER_FIX = {
    "addsearchbot": ("AddSearch", "https://www.addsearch.com"),
    "amazon-qbusiness": ("Amazon", ""),
    "amzn-searchbot": ("Amazon", ""),
    "amzn-user": ("Amazon", ""),
    "apifybot": ("Apify", "https://apify.com"),
    "apifywebsitecontentcrawler": ("Apify", "https://apify.com"),
    "azureai-searchbot": ("Microsoft", ""),
    "bravebot": ("Brave", ""),
    "brightbot": ("Bright Data", "https://brightdata.com"),
    "claude-code": ("Anthropic", "https://www.anthropic.com"),
    "claude-web": ("Anthropic", "https://www.anthropic.com"),
    "cloudvertexbot": ("Google", ""),
    "exabot": ("Exa", "https://exa.ai"),
    "gemini-deep-research": ("Google", ""),
    "google-agent": ("Google", ""),
    "google-gemini-cli": ("Google", ""),
    "google-notebooklm": ("Google", ""),
    "notebooklm": ("Google", ""),
    "henkbot": ("Valyu", ""),
    "meta-externalagent": ("Meta", "https://developers.facebook.com/docs/sharing/webmasters/web-crawlers/"),
    "meta-externalfetcher": ("Meta", "https://developers.facebook.com/docs/sharing/webmasters/web-crawlers/"),
    "facebookbot": ("Meta", "https://developers.facebook.com/docs/sharing/bot/"),
    "novaact": ("Amazon", ""),
    "operator": ("OpenAI", "https://openai.com"),
    "pangubot": ("Huawei", ""),
    "shap-user": ("Parallel Web Systems", "https://parallel.ai"),
    "tavilybot": ("Tavily", ""),
    "terracotta": ("Ceramic AI", "https://ceramic.ai/"),
    "trae": ("ByteDance", ""),
    "webzio-extended": ("Webz.io", "https://webz.io/"),
    "linerbot": ("Liner", ""),
    "lightpanda": ("Lightpanda", "https://lightpanda.io"),
}

# Tokens from the sources that are too generic to be certain.
GENERIC_TOKENS = {
    "code", "spider", "bot", "crawler", "robot", "java", "python", "curl",
    "wget", "mozilla", "chrome", "safari", "test-bot",
}

# Source categories (ai-robots "function" values) turned into a short purpose.
CATEGORY_PURPOSE = {
    "ai search crawlers": "AI search crawler",
    "ai assistants": "AI assistant",
    "ai agents": "AI agent",
    "ai coding agents": "AI coding agent",
    "ai data scrapers": "AI data scraper",
    "ai data scraper": "AI data scraper",
    "ai data providers": "AI data provider",
    "undocumented ai agents": "AI agent (undocumented)",
}

# crawler-user-agents tags, in order of preference, with a short purpose.
TAG_PURPOSE = [
    ("search-engine", "Search engine indexing"),
    ("ai-crawler", "AI crawler"),
    ("archiver", "Web archiving"),
    ("social-preview", "Link previews"),
    ("feed-reader", "Feed reader"),
    ("academic", "Research crawler"),
    ("advertising", "Advertising"),
    ("monitoring", "Site monitoring"),
    ("seo", "SEO and marketing analysis"),
]
SKIP_TAGS = {"http-library", "browser-automation", "scanner"}
STRONG_TAGS = {"search-engine", "ai-crawler", "archiver", "social-preview"}
ROBOT_WORD = re.compile(r"bot|spider|crawl|archiv|fetch|index|slurp|preview",
                        re.IGNORECASE)


# Hosts that describe other people's robots: not the robot's own site.
THIRD_PARTY_HOSTS = {
    "datadome.co", "knownagents.com", "darkvisitors.com", "user-agents.net",
    "useragents.io", "useragentstring.com", "udger.com", "stackoverflow.com",
    "webmasters.stackexchange.com", "blogspot.com", "blogspot.co.uk",
    "phpbb.com", "sites.google.com",
    "wixsite.com", "wikipedia.org", "myip.ms", "botreports.com",
    "radar.cloudflare.com", "example.com",
}

# Project pages of software: a good web site, but they name no operator.
PROJECT_HOSTS = {"github.com", "gitlab.com", "github.io", "pypi.org",
                 "npmjs.com", "sourceforge.net", "apache.org"}

# Owners for well-known sites (registered domain -> owner).
DOMAIN_OWNERS = {
    "google.com": "Google", "bing.com": "Microsoft", "microsoft.com": "Microsoft",
    "msn.com": "Microsoft", "aka.ms": "Microsoft", "yahoo.com": "Yahoo",
    "yandex.com": "Yandex", "yandex.ru": "Yandex", "baidu.com": "Baidu",
    "baidu.jp": "Baidu", "facebook.com": "Meta", "twitter.com": "X",
    "x.com": "X", "linkedin.com": "LinkedIn", "amazon.com": "Amazon",
    "apple.com": "Apple", "duckduckgo.com": "DuckDuckGo", "naver.com": "Naver",
    "naver.me": "Naver", "seznam.cz": "Seznam.cz", "sogou.com": "Sogou",
    "cloudflare.com": "Cloudflare", "w3.org": "W3C", "openai.com": "OpenAI",
    "anthropic.com": "Anthropic", "perplexity.ai": "Perplexity",
    "commoncrawl.org": "Common Crawl Foundation", "archive.org": "Internet Archive",
    "ahrefs.com": "Ahrefs", "semrush.com": "Semrush", "moz.com": "Moz",
    "majestic.com": "Majestic", "mj12bot.com": "Majestic", "slack.com": "Slack",
    "pinterest.com": "Pinterest", "telegram.org": "Telegram", "vk.com": "VK",
    "daum.net": "Kakao", "mail.ru": "VK (Mail.ru)", "petalsearch.com": "Huawei",
    "aspiegel.com": "Huawei", "qwant.com": "Qwant", "mojeek.com": "Mojeek",
    "coccoc.com": "Cốc Cốc", "bnf.fr": "Bibliothèque nationale de France",
    "semanticscholar.org": "Allen Institute for AI", "uptimerobot.com": "UptimeRobot",
    "pingdom.com": "Pingdom", "sistrix.com": "Sistrix", "dataforseo.com": "DataForSEO",
    "seznam.com": "Seznam.cz", "so.com": "Qihoo 360", "360.cn": "Qihoo 360",
}

TWO_LEVEL_SUFFIXES = {"co.uk", "com.au", "co.jp", "ne.jp", "or.jp", "ac.jp",
                      "com.br", "com.cn", "co.kr", "com.tr", "co.in", "org.uk",
                      "com.vn", "co.nz", "com.ua"}

MD_LINK = re.compile(r"\[([^\]]*)\]\(([^)\s]*)\)")
URL_RE = re.compile(r"https?://[^\s)\]>;,]+")
TOKEN_RE = re.compile(r"[A-Za-z0-9][A-Za-z0-9_\-]*")
AI_KEY_RE = re.compile(r"[A-Za-z0-9][A-Za-z0-9_.\-]*")


# ---------------------------------------------------------------------------
# Text helpers
# ---------------------------------------------------------------------------
def clean(text):
    """One line of plain text: no separators, no line breaks, single blanks."""
    if not text:
        return ""
    text = (text.replace("\u2026", "...").replace("\u2018", "'")
            .replace("\u2019", "'").replace("\u201c", '"').replace("\u201d", '"')
            .replace("\u2013", "-").replace("\u2014", "-").replace("`", ""))
    text = text.replace("\xff", " ").replace("\xfe", " ")
    text = re.sub(r"\s+", " ", text)
    return text.strip()


def strip_markdown(text):
    return MD_LINK.sub(lambda m: m.group(1), text or "")


def first_link(text):
    m = MD_LINK.search(text or "")
    return (m.group(1).strip(), m.group(2).strip()) if m else ("", "")


def sentence(text):
    """Capital first letter (unless the text starts with a token such as
    amazon-QBusiness), final full stop."""
    text = clean(text)
    if not text:
        return ""
    first = text.split(" ", 1)[0]
    if first.isalpha() and first.islower():
        text = text[0].upper() + text[1:]
    if text[-1] not in ".!?\"'":
        text += "."
    return text


def shorten(text, limit=MAX_DESC):
    """Cut a long text after its last complete sentence within the limit."""
    if len(text) <= limit:
        return text
    cut = text[:limit]
    end = max(cut.rfind(". "), cut.rfind("? "), cut.rfind("! "))
    if end > 40:
        return cut[:end + 1]
    return cut[:cut.rfind(" ")].rstrip(",;:") + "..."


def host_of(url):
    try:
        host = (urlparse(url).hostname or "").lower()
    except ValueError:
        return ""
    return host[4:] if host.startswith("www.") else host


def registered_domain(host):
    parts = host.split(".")
    if len(parts) >= 3 and ".".join(parts[-2:]) in TWO_LEVEL_SUFFIXES:
        return ".".join(parts[-3:])
    return ".".join(parts[-2:])


def is_third_party(url):
    host = host_of(url)
    if not host:
        return True
    dom = registered_domain(host)
    return (host in THIRD_PARTY_HOSTS or dom in THIRD_PARTY_HOSTS
            or "example" in dom)


def owner_from_url(url):
    host = host_of(url)
    if not host or is_third_party(url):
        return ""
    dom = registered_domain(host)
    if host in PROJECT_HOSTS or dom in PROJECT_HOSTS:
        return ""
    return DOMAIN_OWNERS.get(dom, dom)


def robot_page(url):
    """A page of its own about the robot, such as /bot.html or /crawler."""
    path = urlparse(url).path.lower() if url else ""
    return bool(re.search(r"bot|robot|crawl|spider", path))


def good_url(url):
    url = (url or "").strip().rstrip(".,;)")
    if not re.fullmatch(r"https?://[^\s\xff\xfe]+", url):
        return ""
    return url


# ---------------------------------------------------------------------------
# Records
# ---------------------------------------------------------------------------
class Store:
    """Records keyed by the lower-cased token; the first source wins, later
    sources only fill fields that are still empty."""

    def __init__(self):
        self.records = {}
        self.origin = {}

    def add(self, name, token, purpose, desc, owner, site, origin="own table"):
        key = token.lower()
        rec = [clean(name) or token, token, clean(purpose), clean(desc),
               clean(owner), good_url(site)]
        if key in self.records:
            old = self.records[key]
            for i in (2, 3, 4, 5):
                if not old[i] and rec[i]:
                    old[i] = rec[i]
            return False
        self.records[key] = rec
        self.origin[key] = origin
        return True


def add_curated(store):
    for name, token, purpose, desc, owner, site, _popular in CURATED:
        store.add(name, token, purpose, desc, owner, site)


def ai_owner(operator):
    """Owner and web site from an ai-robots 'operator' text."""
    op = clean(strip_markdown(operator))
    if op.lower().startswith(("unclear", "unknown", "anyone")):
        return "", ""
    text, url = first_link(operator)
    if text:
        return clean(text), url
    if op.lower().startswith("http"):
        return "", op.split()[0]
    if not op or op.lower().startswith(("unclear", "unknown", "anyone", "the ")):
        return "", ""
    for cut in (", ", " that ", " to ", " (", " used ", " who ", " which "):
        pos = op.find(cut)
        if pos > 0:
            op = op[:pos]
    op = op.strip(" .")
    if op == "Meta/Facebook":
        op = "Meta"
    if len(op) > 40 or not op[0].isupper():
        return "", ""
    return op, ""


def ai_description(desc):
    desc = desc or ""
    more = ""
    m = re.search(r"More info can be found at (\S+)", desc)
    if m:
        more = m.group(1)
        desc = desc[:m.start()]
    desc = clean(strip_markdown(desc))
    if desc.lower().startswith("description unavailable"):
        return "", more
    # Drop invitations addressed to the readers of the source list.
    parts = re.split(r"(?<=[.!?])\s+", desc)
    parts = [p for p in parts if "contact us" not in p.lower()
             and "not currently known to be artificially intelligent" not in p.lower()]
    # A text cut off by the source ends in "..."; keep the complete sentences,
    # or the main clause of a lone sentence that was cut.
    if parts and parts[-1].endswith("..."):
        last = parts.pop()
        cuts = [pos for pos in (last.find(c, 20) for c in (" that ", " which ", ", "))
                if pos > 0]
        if not parts and cuts:
            parts = [last[:min(cuts)] + "."]
    desc = " ".join(parts)
    return shorten(sentence(desc)) if desc else "", more


def ai_purpose(function):
    f = clean(strip_markdown(function)).rstrip(".")
    if not f or f.lower().startswith("unclear"):
        return "AI crawler"
    if f.lower() in CATEGORY_PURPOSE:
        return CATEGORY_PURPOSE[f.lower()]
    if len(f) <= 45 and "http" not in f:
        return f[0].upper() + f[1:]
    return "AI crawler"


def add_ai_robots(store, path, skipped):
    with open(path, encoding="utf-8") as fh:
        data = json.load(fh)

    def quality(item):
        key, v = item
        op = v.get("operator", "")
        score = 0
        if MD_LINK.search(op):
            score += 2
        if not op.lower().startswith(("unclear", "unknown")):
            score += 1
        if not v.get("description", "").lower().startswith("description unavailable"):
            score += 1
        return -score

    # Several keys may differ only in letter case; take the best documented.
    groups = {}
    for key, v in data.items():
        groups.setdefault(key.lower(), []).append((key, v))
    added = 0
    for low in sorted(groups):
        items = sorted(groups[low], key=lambda kv: (quality(kv), kv[0]))
        key, v = items[0]
        for other, _ in items[1:]:
            skipped.append(("ai-robots", other, "same token as " + key))
        if not AI_KEY_RE.fullmatch(key) or low in GENERIC_TOKENS:
            skipped.append(("ai-robots", key, "not a plain robots.txt token"))
            continue
        owner, site = ai_owner(v.get("operator", ""))
        desc, _more = ai_description(v.get("description", ""))
        fix = OWNER_FIX.get(low)
        if fix:
            owner = owner or fix[0]
            site = site or fix[1]
        if store.add(key, key, ai_purpose(v.get("function", "")), desc, owner,
                     site, "ai-robots"):
            added += 1
    return added


def cua_token(entry):
    """The robots.txt token of a crawler-user-agents entry, or '' when that is
    not certain: the pattern must be a plain word (escapes allowed) that
    occurs in the sample user-agent strings as a product token."""
    pattern = entry.get("pattern", "")
    plain = re.sub(r"\\([./\-_ ])", r"\1", pattern)
    if "\\" in plain:
        return ""
    plain = plain.rstrip("/")
    if not TOKEN_RE.fullmatch(plain):
        return ""
    rx = re.compile(r"(?:^|[\s(;,+\[])(" + re.escape(plain) + r")(?=[/;)\s,\]]|$)",
                    re.IGNORECASE)
    spellings = {}
    for inst in entry.get("instances") or []:
        for m in rx.finditer(inst):
            spellings[m.group(1)] = spellings.get(m.group(1), 0) + 1
    if not spellings:
        return ""
    # The spelling the robot uses itself; ties go to the pattern's own.
    best = sorted(spellings.items(), key=lambda kv: (-kv[1], kv[0] != plain, kv[0]))
    return best[0][0]


def cua_site(entry):
    url = good_url(entry.get("url", ""))
    if url and not is_third_party(url):
        return url
    for inst in entry.get("instances") or []:
        for found in URL_RE.findall(inst):
            found = good_url(found.rstrip(").;"))
            if found and not is_third_party(found):
                return found
    return ""


def add_crawler_user_agents(store, path, skipped):
    with open(path, encoding="utf-8") as fh:
        data = json.load(fh)
    added = 0
    for entry in data:
        tags = set(entry.get("tags") or [])
        pattern = entry.get("pattern", "")
        if tags & SKIP_TAGS or not tags:
            continue                      # libraries, scanners, automation
        token = cua_token(entry)
        if not token:
            skipped.append(("crawler-user-agents", pattern, "no certain token"))
            continue
        if token.lower() in GENERIC_TOKENS:
            skipped.append(("crawler-user-agents", pattern, "generic token"))
            continue
        site = cua_site(entry)
        purpose = next((p for t, p in TAG_PURPOSE if t in tags), "")
        strong = tags & STRONG_TAGS
        if not site and not strong:
            # Nobody to ask about it: the robot names no site of its own.
            skipped.append(("crawler-user-agents", pattern, "no site of its own"))
            continue
        if not strong and not (ROBOT_WORD.search(token) or robot_page(site)):
            # Services that merely fetch a page now and then (web hooks,
            # proxies, mailers) rather than robots that crawl sites.
            skipped.append(("crawler-user-agents", pattern, "not a crawler"))
            continue
        desc = shorten(sentence(entry.get("description", "")))
        if store.add(token, token, purpose, desc, owner_from_url(site), site,
                     "crawler-user-agents"):
            added += 1
    return added


# ---------------------------------------------------------------------------
# Output
# ---------------------------------------------------------------------------
def record_line(rec):
    return SEP.join(clean(f) for f in rec)


def encode_line(line):
    """The bytes of a line: UTF-8 text, fields joined by the single byte 0xFF
    (never the UTF-8 form of the character U+00FF)."""
    return b"\xff".join(field.encode("utf-8") for field in line.split(SEP))


def check_lines(lines, what):
    """Self-check of a record file before it is written."""
    seen = set()
    assert lines, what + ": no records"
    for n, line in enumerate(lines, 1):
        where = "%s line %d" % (what, n)
        assert line.count(SEP) == 5, where + ": not six fields"
        assert "\r" not in line and "\n" not in line, where + ": line break inside"
        assert "\xfe" not in line, where + ": 0xFE inside"
        assert line == line.strip(), where + ": white space at an end"
        assert not line.startswith("//"), where + ": looks like a comment"
        raw = encode_line(line)
        assert raw.count(b"\xff") == 5, where + ": not five separator bytes"
        assert b"\r" not in raw and b"\n" not in raw and b"\xfe" not in raw, where
        assert len(raw) <= MAX_LINE, where + ": %d bytes" % len(raw)
        fields = line.split(SEP)
        assert fields[0] and fields[1], where + ": name or user agent empty"
        assert fields[1] == fields[1].strip() and len(fields[1]) <= MAX_AGENT, where
        assert not fields[5] or fields[5].startswith(("http://", "https://")), where
        key = fields[1].lower()
        assert key not in seen, where + ": user agent %r twice" % fields[1]
        seen.add(key)
    assert lines[0].split(SEP)[1] == "*", what + ": first record is not *"


def write_lines(path, lines):
    data = b"".join(encode_line(line) + CRLF.encode("ascii") for line in lines)
    with open(path, "wb") as fh:
        fh.write(data)


VROOTS = [
    "public_html", "www", "htdocs", "httpdocs", "html", "wwwroot", "web",
    "webroot", "public", "htdoc", "httpsdocs", "private_html", "site",
    "docroot", "document_root", "webdocs", "web-docs", "www-root", "webspace",
    "public_www",
]


def find_cua(root):
    for base in (root, os.getcwd()):
        cand = os.path.join(base, "node_modules", "crawler-user-agents",
                            "crawler-user-agents.json")
        if os.path.isfile(cand):
            return cand
    return ""


def fetch_cua(workdir):
    """Fetch the pinned crawler-user-agents release with `npm pack` and return
    the path of its JSON file, or '' when npm is not available."""
    npm = shutil.which("npm")
    if not npm:
        return ""
    package = "crawler-user-agents@" + CUA_VERSION
    try:
        subprocess.run([npm, "pack", package], cwd=workdir, check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    except (OSError, subprocess.CalledProcessError):
        return ""
    packs = glob.glob(os.path.join(workdir, "crawler-user-agents-*.tgz"))
    if not packs:
        return ""
    with tarfile.open(packs[0]) as tar:
        member = tar.getmember("package/crawler-user-agents.json")
        data = tar.extractfile(member).read()
    path = os.path.join(workdir, "crawler-user-agents.json")
    with open(path, "wb") as fh:
        fh.write(data)
    return path


def sort_key(rec):
    """Alphabetical by name, ignoring letter case and accents."""
    def plain(text):
        text = unicodedata.normalize("NFKD", text)
        return "".join(ch for ch in text if not unicodedata.combining(ch)).casefold()
    return (plain(rec[0]), plain(rec[1]), rec[1])


def generate(args):
    """Build, check and write the four data files."""
    skipped = []
    store = Store()
    add_curated(store)
    add_ai_robots(store, args.ai_robots, skipped)
    add_crawler_user_agents(store, args.crawler_user_agents, skipped)

    # A robot of which nothing but the token is known is left out.
    recs = []
    counts = {}
    for key, rec in store.records.items():
        if rec[3] or rec[4] or rec[5]:
            recs.append(rec)
            counts[store.origin[key]] = counts.get(store.origin[key], 0) + 1
        else:
            skipped.append(("sources", rec[1], "nothing known about it"))
    recs.sort(key=sort_key)
    known = [record_line(ALL_ROBOTS)]
    known += [record_line(r) for r in recs]
    check_lines(known, "robots.rdb")

    # The popular search engines come from the hand-kept table alone.
    popular = [record_line(ALL_ROBOTS)]
    popular += [record_line(entry[:6]) for entry in CURATED if entry[6]]
    check_lines(popular, "popularbots.rdb")

    assert len(set(v.lower() for v in VROOTS)) == len(VROOTS)
    assert all(re.fullmatch(r"[A-Za-z0-9_.\-]+", v) for v in VROOTS)

    os.makedirs(args.out, exist_ok=True)
    write_lines(os.path.join(args.out, "robots.rdb"), known)
    write_lines(os.path.join(args.out, "popularbots.rdb"), popular)
    write_lines(os.path.join(args.out, "userbots.rdb"), [])
    write_lines(os.path.join(args.out, "vroots.dat"), VROOTS)

    print("robots.rdb: %d records (the * record; %s)" % (len(known), ", ".join(
        "%d from %s" % (n, origin) for origin, n in sorted(counts.items()))))
    print("popularbots.rdb: %d records" % len(popular))
    print("vroots.dat: %d names" % len(VROOTS))
    print("skipped source entries: %d" % len(skipped))
    if args.report:
        for src, what, why in skipped:
            print("  %s: %s (%s)" % (src, what, why))


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--ai-robots", default=os.path.join(
        os.path.dirname(root), "shared", "data", "ai-robots", "robots.json"),
        help="ai.robots.txt robots.json")
    ap.add_argument("--crawler-user-agents", default=find_cua(root),
                    help="crawler-user-agents.json of the npm package")
    ap.add_argument("--out", default=os.path.join(root, "data"),
                    help="output folder (default: data/ of the repository)")
    ap.add_argument("--report", action="store_true",
                    help="list the source entries that were skipped")
    args = ap.parse_args()

    with tempfile.TemporaryDirectory(prefix="gen_robot_dbs_") as workdir:
        if not args.crawler_user_agents:
            args.crawler_user_agents = fetch_cua(workdir)
        for label, path in (("ai-robots", args.ai_robots),
                            ("crawler-user-agents", args.crawler_user_agents)):
            if not path or not os.path.isfile(path):
                sys.exit("gen_robot_dbs: %s source not found (%s); see --help"
                         % (label, path or "none given"))
        generate(args)


if __name__ == "__main__":
    main()
