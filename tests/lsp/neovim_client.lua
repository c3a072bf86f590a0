-- Neovim's own LSP client against gramvik-lsp, headless: the diagnostics of
-- a grammar, go to definition, references, hover, the document's symbols
-- and rename, each through the client's own command, checked in the
-- buffer, the quickfix list and the hover window.
-- GRAMVIK_LSP names the server, GRAMVIK_GRAMMAR the grammar to open.

local failures = 0

local function say(text)
  io.stderr:write(text .. '\n')
end

local function check(what, ok, detail)
  if ok then
    say('ok: ' .. what)
  else
    failures = failures + 1
    say('FAILED: ' .. what .. ': ' .. vim.inspect(detail))
  end
end

local function finish()
  say(failures == 0 and 'all checks passed' or (failures .. ' checks failed'))
  vim.cmd(failures == 0 and 'qall!' or 'cquit!')
end

-- The byte column, from 0, of the `nth` occurrence of `text` on a line.
local function column(line, text, nth)
  local from = 1
  for _ = 1, nth or 1 do
    from = string.find(line, text, from, true)
    if not from then return -1 end
    from = from + 1
  end
  return from - 2
end

vim.cmd('edit ' .. vim.fn.fnameescape(os.getenv('GRAMVIK_GRAMMAR')))
local buf = vim.api.nvim_get_current_buf()
local lines = vim.api.nvim_buf_get_lines(buf, 0, -1, false)
local exit_code
local client_id = vim.lsp.start_client({
  name = 'gramvik',
  cmd = { os.getenv('GRAMVIK_LSP') },
  root_dir = vim.fn.fnamemodify(os.getenv('GRAMVIK_GRAMMAR'), ':h'),
  on_exit = function(code) exit_code = code end,
})
vim.lsp.buf_attach_client(buf, client_id)

-- Diagnostics: the undefined name, the name it was likely meant to be,
-- the unreachable rule and the verdict, at the byte columns Neovim turns
-- the UTF-16 positions into.
vim.wait(10000, function() return #vim.diagnostic.get(buf) >= 4 end, 20)
local seen = {}
for _, d in ipairs(vim.diagnostic.get(buf)) do
  seen[#seen + 1] = string.format('%d:%d-%d %d %s', d.lnum, d.col, d.end_col, d.severity, d.message)
end
table.sort(seen)
local typo = column(lines[4], 'Опретор')
local expected = {
  string.format('0:0-%d 3 Условия LL(1) не проверены: есть неопределенные нетерминалы.', #'Программа'),
  string.format('3:%d-%d 1 Нетерминал "Опретор" не определен', typo, typo + #'Опретор'),
  string.format('3:%d-%d 3 Нетерминал «Опретор» не определен; возможно, имелся в виду «Оператор».', typo, typo + #'Опретор'),
  string.format('4:0-%d 2 Нетерминал «Лишнее» недостижим из начального символа «Программа».', #'Лишнее'),
}
table.sort(expected)
check('diagnostics', vim.deep_equal(seen, expected), seen)
say('diagnostics seen:\n  ' .. table.concat(seen, '\n  '))

-- Go to definition of "Условие" on line 2.
vim.api.nvim_win_set_cursor(0, { 2, column(lines[2], 'Условие') + 2 })
vim.lsp.buf.definition()
vim.wait(5000, function() return vim.api.nvim_win_get_cursor(0)[1] == 3 end, 20)
check('definition', vim.deep_equal(vim.api.nvim_win_get_cursor(0), { 3, 0 }), vim.api.nvim_win_get_cursor(0))

-- References of "Оператор", its definition among them.
vim.api.nvim_win_set_cursor(0, { 2, 0 })
vim.fn.setqflist({})
vim.lsp.buf.references()
vim.wait(5000, function() return #vim.fn.getqflist() > 0 end, 20)
local places = {}
for _, item in ipairs(vim.fn.getqflist()) do places[#places + 1] = item.lnum .. ':' .. item.col end
local expected_places = {
  '1:' .. column(lines[1], 'Оператор') + 1,
  '2:1',
  '2:' .. column(lines[2], 'Оператор', 2) + 1,
  '2:' .. column(lines[2], 'Оператор', 3) + 1,
}
check('references', vim.deep_equal(places, expected_places), places)
vim.cmd('cclose')

-- Hover over "Условие": its FIRST and FOLLOW in the floating window.
vim.api.nvim_set_current_win(vim.fn.bufwinid(buf))
vim.api.nvim_win_set_cursor(0, { 3, 0 })
vim.lsp.buf.hover()
local hover
vim.wait(5000, function()
  for _, win in ipairs(vim.api.nvim_list_wins()) do
    if vim.api.nvim_win_get_config(win).relative ~= '' then
      hover = table.concat(vim.api.nvim_buf_get_lines(vim.api.nvim_win_get_buf(win), 0, -1, false), '\n')
      return true
    end
  end
  return false
end, 20)
check('hover', hover ~= nil and hover:find('FIRST: "c"', 1, true) ~= nil and hover:find('FOLLOW: "then", "do"', 1, true) ~= nil, hover)
say('hover seen:\n  ' .. tostring(hover):gsub('\n', '\n  '))
vim.api.nvim_win_set_cursor(0, { 1, 0 })
vim.wait(200)

-- The document's symbols, one a rule, in the quickfix list.
vim.api.nvim_set_current_win(vim.fn.bufwinid(buf))
vim.fn.setqflist({})
vim.lsp.buf.document_symbol()
vim.wait(5000, function() return #vim.fn.getqflist() > 0 end, 20)
local symbols = {}
for _, item in ipairs(vim.fn.getqflist()) do symbols[#symbols + 1] = item.lnum .. ' ' .. item.text end
check('symbols', vim.deep_equal(symbols, {
  '1 [Function] Программа', '2 [Function] Оператор', '3 [Function] Условие', '4 [Function] Цикл', '5 [Function] Лишнее',
}), symbols)
vim.cmd('cclose')
vim.api.nvim_set_current_win(vim.fn.bufwinid(buf))

-- A rename to a name defined already is refused and changes nothing; a
-- rename to a new name changes every place.
local before = vim.api.nvim_buf_get_lines(buf, 0, -1, false)
vim.api.nvim_win_set_cursor(0, { 2, 0 })
vim.lsp.buf.rename('условие')
vim.wait(500)
check('rename refused', vim.deep_equal(vim.api.nvim_buf_get_lines(buf, 0, -1, false), before))
vim.lsp.buf.rename('Инструкция')
vim.wait(5000, function() return not vim.api.nvim_buf_get_lines(buf, 1, 2, false)[1]:find('Оператор', 1, true) end, 20)
local after = table.concat(vim.api.nvim_buf_get_lines(buf, 0, -1, false), '\n')
local _, renamed = after:gsub('Инструкция', '')
check('rename', renamed == 4 and not after:find('Оператор', 1, true), after)

-- The server follows the edit: its diagnostics still name the typo, now
-- far from any name.
vim.wait(5000, function()
  for _, d in ipairs(vim.diagnostic.get(buf)) do
    if d.message:find('Опретор', 1, true) and d.message:find('возможно', 1, true) then return false end
  end
  return true
end, 20)
local messages = {}
for _, d in ipairs(vim.diagnostic.get(buf)) do messages[#messages + 1] = d.message end
check('diagnostics after the rename', vim.tbl_contains(messages, 'Нетерминал "Опретор" не определен'), messages)

vim.lsp.stop_client(client_id)
vim.wait(5000, function() return exit_code ~= nil end, 20)
check('server ended with status 0', exit_code == 0, exit_code)
finish()
