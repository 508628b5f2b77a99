#!/usr/bin/env python3
"""Writes the seed corpora of the fuzz targets (fuzz/<target>/corpus/) from the test
fixtures and small samples, each in its target's input layout: small parts are a length
byte and that many bytes, the file or stream under test follows. Run from anywhere; the
seeds are kept in the tree, so this runs only when a layout or a fixture changes. Seeds it
does not write (inputs a fuzz run once failed on, kept so they never fail again) stay."""
import pathlib
import struct

FUZZ = pathlib.Path(__file__).resolve().parent
TREE = FUZZ.parent
FIXTURES = TREE / 'tests' / 'fixtures'


def part(data):
    data = data.encode('utf-8') if isinstance(data, str) else data
    assert len(data) <= 255
    return bytes([len(data)]) + data


def write(target, seeds):
    folder = FUZZ / target / 'corpus'
    folder.mkdir(parents=True, exist_ok=True)
    for name, data in seeds.items():
        (folder / name).write_bytes(data)


settings = {p.stem: p.read_bytes() for p in sorted((FIXTURES / 'settings').glob('*.ini'))}
cp932_ini = '[config]\r\nUserName=山田\r\nComment="  空白 "\r\n; コメント\r\n'.encode('cp932')
utf16_ini = b'\xff\xfe' + '[settings\\1]\r\nFont=ＭＳ ゴシック\r\n'.encode('utf-16-le')

# ini: section, key, value, a byte choosing the store (even: settings file, odd: option
# file), then the file.
ini = {}
for i, (name, data) in enumerate(settings.items()):
    ini[name] = part('config') + part('LastUser') + part('  花子 ') + bytes([i]) + data
ini['cp932'] = part('config') + part('Comment') + part('"quoted"') + b'\x00' + cp932_ini
ini['utf16'] = part('settings\\1') + part('Font') + part('Noto') + b'\x01' + utf16_ini
ini['damaged'] = part('config') + part('k') + part('v') + b'\x00' + b'[config]\nk=a\x00b\n'
ini['new-section'] = part(' new ') + part('a\\b') + part('x\ny') + b'\x01' + b'; only a comment\n'
ini['cr-cr-lf'] = part('a') + part('x') + part('1') + b'\x00' + b'[a]\r\nk=v\r\r\n'
write('ini', ini)

# text_codec: the file alone.
codec = dict(settings)
codec['cp932'] = cp932_ini
codec['utf16'] = utf16_ini
codec['utf8-bom'] = b'\xef\xbb\xbf' + 'テキスト\n'.encode('utf-8')
codec['listing'] = (FIXTURES / 'listing' / 'width32.txt').read_bytes()
codec['cp932-one-way'] = '￥‾−－～∥￢ ⅰ ①'.encode('cp932', errors='replace')
write('text_codec', codec)

# markup: a nesting depth byte, one byte per tag, then the text.
markup_texts = {
    'tags': '<b><i>x</i>y</b>z',
    'colours': '<font color=red>a<font>b</font><font color=blue>c</font><u>d</u></font><b>e</b>',
    'hex': '<font color="#ff0000">赤</font> と <s>消した</s>',
    'lines': 'one\r\ntwo\r\n<b>three</b>\rfour\nfive',
    'broken': 'a < b <b>c</i> <font color=>d</font',
    'attributes': '<font size=3 color="#00ff00"x face=\'a\'>t</font>',
}
markup = {}
for i, (name, text) in enumerate(markup_texts.items()):
    markup[name] = bytes([i * 3]) + bytes(range(i * 3)) + text.encode('utf-8')
markup['deep'] = bytes([200]) + bytes(range(200)) + ('<b>' * 300 + 'x' + '</b>' * 300).encode()
write('markup', markup)

# note_file: the text alone.
write('note_file', {
    'plain': '説明です。\r\n二行目'.encode('utf-8'),
    'markup': '<script>alert("x")</script> & \'q\' <br>\n'.encode('utf-8'),
    'lone-cr': 'a\rb\r\n\nc'.encode('utf-8'),
})

# point_info: a learner's name, a byte (0 mod 4: the credential store fails), the file.
irank = {p.stem: p.read_bytes() for p in sorted((FIXTURES / 'irank').glob('*.dat'))}
point = {}
for i, (name, data) in enumerate(irank.items()):
    point[name] = part('山田 太郎' if i % 2 else 'Carol') + bytes([i + 1]) + data
point['store-fails'] = part('Bob') + b'\x00' + irank['old-password']
point['cut-short'] = part('Alice') + b'\x01' + irank['two-records'][:15000]
point['count-too-big'] = part('Dan') + b'\x02' + irank['empty'][:16] + struct.pack('<i', 5)
write('point_info', point)

# pronounce: a byte choosing the case (0 files, 1 word list, 2 Festival lexicon), then its
# input.
def header(magic):
    return magic.encode('ascii') + b'\0' * (32 - len(magic))

data = header('Zel Pronouncing Dic. Data  ') + bytes([3, 55, 39, 20]) + bytes([3, 55, 24, 20])
index = header('Zel Pronouncing Dic. Index ') + struct.pack('<i', 2) \
    + part('READ') + bytes([2]) + struct.pack('<ii', 32, 36) + part('IT') + bytes([1]) + struct.pack('<i', 999)
supplement = (TREE / 'share' / 'generator-pronounce' / 'supplement.txt').read_bytes()
festival = b'MNCL\n("apple" nil (((ae) 1) ((p ax l) 0)))\n("read" nil (((r eh d) 1)))\n' \
    b'("a" dt (((ax) 0)))\n("a" n (((ey) 1)))\n; a comment\n("nothing" nil nil)\n'
write('pronounce', {
    'files': b'\x00' + part('read') + struct.pack('>H', len(index)) + index + data,
    'word-list': b'\x01' + supplement,
    'festival': b'\x02' + festival,
})

# skin_design and lua_sandbox: the script alone.
skin = (TREE / 'share' / 'skin7' / 'default.lua').read_bytes()
write('skin_design', {
    'default': skin,
    'declarations': b'DesignName = "x"\nDlgWidth_n = 1e300\nLoadUserVar("c", "color", "ff8000")\n'
                    b'LoadUserVar("f", "font", "12,1,0,0,0,Face,SHIFTJIS")\nZEL.DrawLine(1, 2)\n',
    'error': b'DesignName = "half"\nerror("stop")\n',
})
write('lua_sandbox', {
    'loop': b'local t = {} for i = 1, 100 do t[i] = string.rep("a", i) end return table.concat(t)',
    'pcall': b'while true do pcall(function() while true do end end) end',
    'coroutine': b'local co = coroutine.wrap(function() while true do coroutine.yield() end end)\n'
                 b'for i = 1, 1e9 do co() end',
    'globals': b'setmetatable(_G, {__index = function() error("no") end, __newindex = error})\nx = 1',
    'memory': b'local t = {} for i = 1, 1e8 do t[i] = {} end',
    'strings': b'local s = ("x"):rep(1000) .. os.date() .. os.time() .. string.format("%5.2f", math.pi)\n'
               b'return s:find("x+y"), s:gsub("x", "%%")',
})

# copydata_frame: the size of the pieces, then the stream.
def frame(code, text):
    data = (text + '\0').encode('utf-16-le')
    return struct.pack('<II', code, len(data)) + data

write('copydata_frame', {
    'messages': b'\x05' + frame(102, '409,日本') + frame(1, '') + struct.pack('<II', 7, 0),
    'odd-count': b'\x01' + struct.pack('<II', 3, 5) + b'a\0b\0c',
    'over-the-cap': b'\x02' + frame(9, 'x') + struct.pack('<II', 1, 256 * 1024 + 1) + frame(2, 'y'),
})

# csv_reader: the file alone.
export = FIXTURES / 'export'
write('csv_reader', {
    'comma': (export / 'comma.csv').read_bytes(),
    'no-description': (export / 'nodescription.csv').read_bytes(),
    'tab': (export / 'tab.xls').read_bytes(),
    'unclosed-quote': 'zelcsvfile,100\r\n"名前,a\r\n\r\na1,q1\r\n"x,"y""\r\n'.encode('cp932'),
    'short-header': b'zelcsvfile\nname\n',
})

# xml_exchange: the file alone.
xml_head = '<?xml version="1.0" encoding="UTF-8" ?>\n<!DOCTYPE zel-db SYSTEM "zel-db.dtd">\n<zel-db>\n <version>1.0</version>\n'
info = ' <element-info>\n  <name>{}</name>\n  <author>a</author>\n  <writer>w</writer>\n  <description>d\r\ne</description>\n  <ctime>1</ctime>\n  <utime>2</utime>\n </element-info>\n'
problem = (' <problem>\n <qid>{}</qid>\n  <question>犬</question>\n  <answer>a&lt;b &amp; c\r\ndog</answer>\n  <hint></hint>\n'
           '  <description></description>\n  <wavfilename></wavfilename>\n  <url></url>\n  <qvoicefilename></qvoicefilename>\n'
           '  <pronounce></pronounce>\n  <mode>3</mode>\n  <ctime>10</ctime>\n  <utime>20</utime>\n </problem>\n')
write('xml_exchange', {
    'folder': (xml_head + '<folder>\n' + info.format('英語') + '<section>\n' + info.format('単語') + problem.format(1)
               + problem.format(12) + '</section>\n</folder>\n</zel-db>\n').encode('utf-8'),
    'set-unknown-tag': (xml_head + '<section>\n' + info.format('set') + '<problem><answer>x<b>y</b></answer><extra/></problem>\n'
                        + '</section>\n</zel-db>\n').encode('utf-8'),
    'cut': (xml_head + '<section>\n' + info.format('set') + '<problem><ans').encode('utf-8'),
})

# print_template: the template file alone (a sheet template or a card template).
SHARE = TREE / 'share'
hostile_sheet = '\r\n'.join([
    '[Templete]', 'TempleteName="hostile"', 'str00_showflag=1', 'str00_point=(-2147483648,99999999999999999999)',
    'str00_font_height=-5', 'card_start_x=2147483647', 'card_start_y=-2147483648', 'card_w=-40',
    'card_margin_h=99999999999', 'region00_showflag=1', 'region00_lineheightscale=1e11', 'region00_width=-1',
    'region00_font_height=2147483647', 'region01_showflag=1', 'region01_lineheightscale=1e308',
    'region02_showflag=1', 'region02_lineheightscale=nan', 'region03_showflag=1', 'region03_lineheightscale=-inf',
    'region04_showflag=1', 'region04_lineheightscale=1e999', 'region04_x=-99999', 'region04_mode=-2147483648',
    'margin_font_height=0', 'margin_centerfooter="- %p/%P -"', ''])
hostile_card = '\r\n'.join([
    '[Templete]', 'card-width=1e308', 'card-height=-1e308', 'front00_exist=1', 'front00_x=nan',
    'front00_y=1e11', 'front00_lineheightscale=inf', 'front00_width=-2147483648', 'front00_font_height=99999999999',
    ''])
write('print_template', {
    'sheet-default': (SHARE / 'print-config' / 'default.ini').read_bytes(),
    'card-default': (SHARE / 'print-card-config' / 'default.ini').read_bytes(),
    'sheet-hostile-numbers': hostile_sheet.encode('utf-8'),
    'card-hostile-numbers': hostile_card.encode('utf-8'),
})

# xml_exchange, deeper than the importer takes: refused whole.
deep = 300
write('xml_exchange', {
    'deeper-than-the-limit': (xml_head + ''.join('<folder>' + info.format('f%d' % i) for i in range(deep))
                              + '</folder>' * deep + '\n</zel-db>\n').encode('utf-8'),
})

# ranking_reply: the reply's bytes alone (code page 932).
write('ranking_reply', {
    'whole-reply': b'rank=12\r\nusers=340\r\nnextpoint=1500\r\nnewpoint=1450\r\nrank_m=3\r\nusers_m=40\r\n'
                   b'nextpoint_m=90\r\nnewpoint_m=80\r\nnewcorrect=5\r\nnewincorrect=2\r\nnewsec=30\r\n'
                   b'newcorrect_m=1\r\nnewincorrect_m=1\r\nnewsec_m=3\r\n',
    'message': b'users=5\nmsg=' + 'メンテナンス中です'.encode('cp932') + b'\n',
    'invalid': b'rank=4\nusers=9\ninvalid\n',
    'int-edges': b'newpoint=-2147483648\nnextpoint=2147483647\nrank=-2147483648\n',
    'out-of-range': b'newpoint=2147483648\nrank=3\n',
    'letters': b'rank=abc\nusers=5\n',
    'page-without-items': b'<html><body>Not Found</body></html>',
})

# pending_run: a run's file of the pending folder alone, as the program writes it (UTF-8 JSON).
pending_run = ('{\n    "addToSmartList": true,\n    "database": "/home/hanako/Zelvo/database.zeldb7",\n'
               '    "did": 4,\n    "drawn": 17,\n    "endTime": 1700000300,\n    "format": 1,\n'
               '    "keystrokes": 12,\n    "lid": 2,\n    "mid": 0,\n    "now": 1700000301,\n    "points": 120,\n'
               '    "questions": [\n        {\n            "lastMistakeTime": 0,\n'
               '            "lastStudyTime": 1700000010,\n            "nc1": 1,\n            "nc2": 0,\n'
               '            "ni1": 0,\n            "ni2": 0,\n            "qid": 101,\n'
               '            "replySec": 2.5\n        }\n    ],\n    "sid": 2,\n    "startTime": 1700000000,\n'
               '    "token": "5b0c6f0e-1c2d-4c9e-9a55-0f3c1d2e3f40",\n    "trash": [\n        102\n    ],\n'
               '    "uid": 1,\n    "userName": "花子"\n}\n').encode('utf-8')
write('pending_run', {
    'whole-run': pending_run,
    'cut-short': pending_run[:len(pending_run) // 2],
    'count-as-text': pending_run.replace(b'"points": 120', b'"points": "120"'),
    'empty': b'',
})
